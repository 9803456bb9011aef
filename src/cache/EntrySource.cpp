#include "cache/EntrySource.h"

const char16_t* EntrySourceName(EntrySource source) {
    switch (source) {
        case EntrySource::Main: return u"main";
        case EntrySource::Log: return u"log";
        case EntrySource::LogHistory: return u"log-history";
        case EntrySource::FreePages: return u"free-pages";
        case EntrySource::BodyFile: return u"body-file";
    }
    return u"main";
}
