#pragma once
// The program's fixed capacities and growth steps, in one place. Texts longer
// than a capacity are cut, never rejected; paths alone are never cut.

namespace limits {

// A path buffer holds the longest path the systems take, so that no path is
// ever cut: Windows' long-path form ("\\?\") takes 32 767 UTF-16 units, and
// POSIX's PATH_MAX (4 096 bytes of UTF-8) is never more units than that. A
// path that does not fit is refused with a message naming it.
constexpr int kPathChars = 32768;
// The classic Windows path limit (MAX_PATH, 259 characters and a terminator):
// what the system's older interfaces take (profile files, common file
// dialogs, the folder browser, shell open) and what a derived file name stays below.
constexpr int kShortPathChars = 260;

constexpr int kStatusTextChars = 255;     // formatted status and message parts
constexpr int kErrorMessageChars = 1024;  // error message texts
constexpr int kReportLineChars = 8192;    // report lines and cells; also the item text buffer size

// Growth steps (elements added per growth; capacity grows by these fixed steps
// in the base rule, see GrowCapacity in base/Containers.h).
constexpr int kWideBufferGrowthStep = 256;
constexpr int kPlistRefGrowthStep = 32;       // references of one property-list object
constexpr int kPoolCharGrowthStep = 1024;     // StringPool characters, default
constexpr int kPoolOffsetGrowthStep = 256;    // StringPool string offsets, default
constexpr int kItemPoolCharGrowthStep = 32768;  // the item list's pools during a load
constexpr int kItemPoolOffsetGrowthStep = 1024;
constexpr int kCacheItemGrowthStep = 64;        // item records of the cache list

// The item list.
constexpr int kItemGrowthStep = 32;          // item records added per growth unless a list sets its own
constexpr int kScratchBuffers = 4;           // text buffers of a list: two for the control, sorting and Find, all four for reports
constexpr int kCommandLineSortKeys = 32;     // "/sort" switches kept; later ones are ignored
constexpr int kFindTextChars = 256;          // the find dialog's search text, terminator included

// Reports.
constexpr int kReportBlockBytes = 256 * 1024;   // report bytes collected before they are written
constexpr int kStreamedBatchRows = 2048;     // rows an unsorted command-line export holds before writing them
// ... or fewer: a batch also ends once its texts reach this many bytes (the
// row that reaches it is the last, so a batch passes it by one row's texts,
// at most about 1 MiB). 2048 ordinary rows hold about 1 MiB of texts.
constexpr int kStreamedBatchTextBytes = 4 * 1024 * 1024;
constexpr int kCreditLineChars = 1023;       // the HTML credit line (a 1024-character buffer)
constexpr int kXmlNameChars = 255;           // an XML element name (a 256-character buffer)
constexpr int kXmlRootLineChars = 255;       // the XML root tag lines

// The cache list's cells and derived file names.
constexpr int kFileNameSegmentChars = 63;    // URL segment copied into a derived file name
constexpr int kContentTypeChars = 254;       // content type used for the extension lookup
constexpr int kExtensionChars = 255;         // a registered extension
constexpr int kNumberTextChars = 32;         // a formatted number cell, terminator included
constexpr int kDateTimePartChars = 128;      // the date part and the time part of a time cell

// The window and dialog layer, the exception report and the translation walk.
constexpr int kHandleMapGrowthStep = 8;       // pairs added when a handle map is full
constexpr int kClassNameChars = 256;          // a window class name
constexpr int kResizeLayoutChildren = 128;    // children a resizable dialog records
constexpr int kDialogTextChars = 260;         // ExchangeText's read capacity
constexpr int kExceptionDumpBytes = 128;      // stack and code bytes in the exception report
constexpr int kExceptionReportChars = 2048;   // the exception report text
constexpr int kModuleHandles = 4096;          // modules examined by the module lookup
constexpr int kTranslationTextChars = 4096;   // a menu item, control or caption text read for translation

// Binary property lists and the cache database.
constexpr unsigned kPlistMaxPayload = 65536;   // data and string lengths at or above this stay empty
constexpr int kPlistLengthNesting = 4;         // extended lengths inside extended lengths, at most
// The work a walk may spend resolving dictionary pairs (see PlistReader.h),
// in units of about what reading one byte of an object costs: reading an
// object by reference costs one unit per byte (and one more per reference
// copied into a list); handing a pair to its event kPlistWorkPerEvent;
// following a reference, whether it names an object or not, what finding
// the object costs: kPlistWorkPerReference in a blob the processor's caches
// hold (up to kPlistNearBlobBytes), kPlistWorkPerFarReference in a larger
// one, where it may lie anywhere in memory. A blob may spend
// kPlistWorkPerByte units per byte plus the allowance; the real caches'
// blobs spend less than a fifth of that.
constexpr unsigned kPlistWorkPerByte = 12;
constexpr unsigned kPlistWorkAllowance = 1024;
constexpr unsigned kPlistWorkPerReference = 16;
constexpr unsigned kPlistWorkPerFarReference = 96;
constexpr unsigned kPlistNearBlobBytes = 1u << 20;
constexpr unsigned kPlistWorkPerEvent = 8;
constexpr int kHeaderDateWordChars = 254;      // a date header word is cut to this many characters
constexpr unsigned kHeaderDateWorkPerChar = 7;  // pair work a date read word by word spends per character
constexpr int kBodyStatementBytes = 256;       // the body SELECT statement, terminator included
constexpr int kBodyCopyChunkBytes = 64 * 1024; // a body kept in a file of its own is copied in chunks of this size
// A body file larger than this is not copied (it is reported with its size).
// The system's URL cache keeps a response only when it is no larger than
// about 5 % of the cache's disk capacity; a body of 1 GiB would need a cache
// of 20 GiB, far above what the browser and apps give theirs (the shared
// cache's default is 20 MB). A larger file in the body folder is no cached
// response - a planted or sparse file - and copying it could fill the disk.
constexpr unsigned long long kBodyFileMaxBytes = 1ull << 30;
// The largest body a HAR export writes into its entry (larger ones are
// described, not included).
constexpr unsigned long long kExportBodyMaxBytes = 64ull << 20;
// The most of a body the details pane reads, inflates and shows (1 MiB):
// a larger body is shown cut, with its whole size said, and never held
// whole for the pane. Nearly every cached body is smaller.
constexpr unsigned long long kPaneBodyMaxBytes = 1ull << 20;
// Every row the files hold: each earlier state of a log is read whole (the
// main file and the log up to its commit); a log of very many commits is read,
// newest state first, until this many bytes have been read for them.
constexpr unsigned long long kLogHistoryBudgetBytes = 8ull << 30;
// An image body is decoded for the pane at most this many pixels wide and
// high (a larger one is scaled down as it is decoded), whatever size its
// header claims.
constexpr int kPaneImageMaxSide = 1024;
// A hex dump in the pane shows at most this many bytes (64 KiB: 4 096 lines
// of 78 characters); a text control holding the dump of a whole 1 MiB body
// (5 million characters) is slow to fill and to scroll.
constexpr unsigned kPaneHexDumpBytes = 64u * 1024u;
// The scan reads the database file ahead in blocks (cache/ReadAheadFile.h);
// a block's size adapts between these to how much of the last one was used.
constexpr int kReadAheadMinBytes = 16 * 1024;
constexpr int kReadAheadStartBytes = 64 * 1024;
constexpr int kReadAheadMaxBytes = 256 * 1024;  // larger blocks fall out of the processor's cache

// The scan looks at the window's messages at most this often (milliseconds).
constexpr int kPumpIntervalMs = 5;

// Settings file.
constexpr int kHexTextChars = 8192;          // a byte block as hexadecimal text: at most 2731 bytes
constexpr int kQuotedValueChars = 65536;     // a settings text written inside an extra pair of quotes
constexpr int kRealTextChars = 255;          // a real number written as fixed-point text

// Language file and string lookup.
constexpr int kStringCacheEntries = 256;     // texts the string cache keeps
constexpr int kStringCachePoolChars = 32768; // characters of those texts, terminators included
constexpr int kStringWorkChars = 4096;       // one looked-up text; also a language file value
constexpr int kLanguageSectionChars = 64;    // a section name of the language file
constexpr int kCharsetChars = 63;            // "charset": 62 characters used
constexpr int kTranslatorNameChars = 63;     // "TranslatorName": 62 characters used
constexpr int kTranslatorUrlChars = 255;     // "TranslatorURL": 254 characters used

}  // namespace limits
