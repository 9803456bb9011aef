#pragma once
// Where a report goes. The writers hand it text fragments and end each
// record (EndRecord); the bytes are collected in memory and go to the
// destination in blocks of about kReportBlockBytes, written when a record
// ends and the block is full, and on Flush. So a report of any size costs a
// few system calls, and a block never ends inside a record. A failed write
// is seen at the end of the record that filled the block (or at Flush): the
// whole block is then lost, and the caller stops.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Limits.h"
#include "platform/Files.h"

class ReportOutput {
public:
    ReportOutput() = default;
    virtual ~ReportOutput() = default;
    ReportOutput(const ReportOutput&) = delete;
    ReportOutput& operator=(const ReportOutput&) = delete;

    // Adds bytes to the record being collected.
    void Append(const void* bytes, std::size_t count);
    // Adds the UTF-16 code units of `text`, each low byte first, without a terminator.
    void AppendUtf16Le(std::u16string_view text);
    // Ends a record: when at least blockBytes are collected, writes them to
    // the destination in one write. False when that write failed
    // (errorCode() tells why); the collected bytes are dropped either way.
    // True when nothing was written.
    bool EndRecord();
    // Writes whatever is collected; false when that write failed. True when
    // nothing was collected.
    bool Flush();
    // The system error code of the last failed write; 0 when none failed.
    int errorCode() const { return errorCode_; }
    std::size_t pendingSize() const { return used_; }

    // What the report goes to, for messages: a file's path, "standard output"; may be empty.
    std::u16string destination;
    // Bytes collected before EndRecord writes them; 0 writes every record as it ends.
    std::size_t blockBytes = std::size_t(limits::kReportBlockBytes);
    // Whether the formats a spreadsheet opens (comma- and tab-delimited)
    // write a value that a spreadsheet would take for a formula as text: with
    // a "'" in front ("NeutraliseFormulas", "/neutraliseformulas"). Off: the
    // report shows the values as they are (a column title of the language
    // file that begins like a formula gets its "'" either way).
    bool neutraliseFormulas = false;
    // The records a format has written in this run, for a format whose
    // records are separated (HAR's entries); the format's start resets it.
    std::uint64_t formatRecords = 0;

protected:
    // Hands `count` bytes to the destination; on failure returns false and
    // sets `error` to the system's error code.
    virtual bool Deliver(const unsigned char* bytes, std::size_t count, int& error) = 0;

private:
    std::vector<unsigned char> block_;   // the collected bytes are its first used_
    std::size_t used_ = 0;
    int errorCode_ = 0;
};

// A report file, or the process's standard output.
class FileReportOutput : public ReportOutput {
public:
    ~FileReportOutput() override;
    // Creates the file for writing (an existing one is replaced). False when
    // it cannot be created; errorCode() then holds the system's error code.
    bool Create(std::u16string_view path);
    // Takes the process's standard output; false when there is none.
    bool OpenStandardOutput();
    // The system error code of a failed Create or OpenStandardOutput.
    int openErrorCode() const { return openError_; }
    // Writes what is still collected (its failure is ignored) and closes the
    // file; standard output is left open.
    void Close();

protected:
    bool Deliver(const unsigned char* bytes, std::size_t count, int& error) override;

private:
    platform::OutputFile file_;
    int openError_ = 0;
};

// A report collected in memory (tests; the clipboard text). Each record is
// in `bytes` as soon as it ends.
class MemoryReportOutput : public ReportOutput {
public:
    MemoryReportOutput() { blockBytes = 0; }
    std::string bytes;

protected:
    bool Deliver(const unsigned char* data, std::size_t count, int& error) override;
};
