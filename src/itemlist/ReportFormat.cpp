/*
 * Maps each save format to the string id of its name and to its file dialog pattern. Both switches
 * name every enumerator, so a value outside the enumeration falls through to 0 or to an empty
 * pattern.
 */
#include "itemlist/ReportFormat.h"

#include "i18n/StringIds.h"

std::int32_t ReportFormatNameId(ReportFormat format) {
    switch (format) {
        case ReportFormat::TextFile: return kStrFormatText;
        case ReportFormat::TabDelimited: return kStrFormatTabDelimited;
        case ReportFormat::Tabular: return kStrFormatTabular;
        case ReportFormat::CommaDelimited: return kStrFormatCommaDelimited;   // the fourth filter entry
        case ReportFormat::HtmlHorizontal: return kStrFormatHtmlHorizontal;
        case ReportFormat::HtmlVertical: return kStrFormatHtmlVertical;
        case ReportFormat::Xml: return kStrFormatXml;
        case ReportFormat::JsonLines: return kStrFormatJsonLines;
        case ReportFormat::Har: return kStrFormatHar;
    }
    return 0;
}

const char16_t* ReportFormatPattern(ReportFormat format) {
    switch (format) {
        case ReportFormat::TextFile:
        case ReportFormat::TabDelimited:
        // The three plain-text layouts share one pattern, as the two HTML layouts do below.
        case ReportFormat::Tabular: return u"*.txt";
        case ReportFormat::CommaDelimited: return u"*.csv";
        case ReportFormat::HtmlHorizontal:
        case ReportFormat::HtmlVertical: return u"*.htm;*.html";
        case ReportFormat::Xml: return u"*.xml";
        case ReportFormat::JsonLines: return u"*.jsonl";
        case ReportFormat::Har: return u"*.har";
    }
    return u"";
}
