/*
 * Maps each report format to the resource string id that names it and to the file-dialog pattern
 * of its extensions.
 */
#include "report/ReportFormat.h"

// A format the switch does not list, such as JsonLines or Har, gets 0.
std::int32_t ReportFormatNameId(ReportFormat format) {
    switch (format) {
        case ReportFormat::TextFile: return 501;
        case ReportFormat::TabDelimited: return 502;
        case ReportFormat::Tabular: return 503;
        case ReportFormat::CommaDelimited: return 507;   // the fourth filter entry, named by string 507
        case ReportFormat::HtmlHorizontal: return 504;
        case ReportFormat::HtmlVertical: return 505;
        case ReportFormat::Xml: return 506;
    }
    return 0;
}

// The patterns of one format are joined by ';'; an unlisted format gets an empty pattern.
const char16_t* ReportFormatPattern(ReportFormat format) {
    switch (format) {
        case ReportFormat::TextFile:
        case ReportFormat::TabDelimited:
        case ReportFormat::Tabular: return u"*.txt";
        case ReportFormat::CommaDelimited: return u"*.csv";
        case ReportFormat::HtmlHorizontal:
        case ReportFormat::HtmlVertical: return u"*.htm;*.html";
        case ReportFormat::Xml: return u"*.xml";
    }
    return u"";
}
