/*
 * Maps each entry source to two texts: the short name the exports write, and the wording shown to
 * a reader.
 */
#include "cache/EntrySource.h"

const char16_t* EntrySourceName(EntrySource source) {
    switch (source) {
        case EntrySource::Main: return u"main";
        case EntrySource::Log: return u"log";
        case EntrySource::LogHistory: return u"log-history";
        case EntrySource::FreePages: return u"free-pages";
        case EntrySource::BodyFile: return u"body-file";
    }
    // Reached only by a value outside the five enumerators, such as a stray byte cast to
    // EntrySource; it then reads as "main".
    return u"main";
}

const char16_t* EntrySourceDescription(EntrySource source) {
    switch (source) {
        case EntrySource::Main: return u"main database file";
        case EntrySource::Log: return u"write-ahead log";
        case EntrySource::LogHistory: return u"deleted: an earlier state of the write-ahead log";
        case EntrySource::FreePages: return u"deleted: recovered from a free page";
        case EntrySource::BodyFile: return u"body file without a row";
    }
    // The same fallback as EntrySourceName, so both texts agree on an out-of-range source.
    return u"main database file";
}
