/*
 * Binds each report format code to its start, record and end functions in kFormats, the table
 * FormatWriter searches. The wrappers at the top fit the HTML, tab, CSV and XML start and end
 * functions to the common signature, dropping arguments those functions do not take. A null start
 * or end means the format writes nothing at that step.
 */
#include "report/ReportFormats.h"

#include "report/HtmlReport.h"
#include "report/JsonReport.h"
#include "report/TextFormats.h"
#include "report/XmlReport.h"

namespace {

// The HTML start and end go through the list's own WriteHtmlHeader and WriteHtmlFooter rather than
// a free function.
void HtmlStart(ItemList& list, ReportOutput& output, ReportFormat format) { list.WriteHtmlHeader(output, format); }
void HtmlEnd(ItemList& list, ReportOutput& output, ReportFormat format) { list.WriteHtmlFooter(output, format); }
void TabStart(ItemList& list, ReportOutput& output, ReportFormat) { WriteTabTitleLine(list, output); }
void CsvStart(ItemList& list, ReportOutput& output, ReportFormat) { WriteCsvTitleLine(list, output); }
void XmlStart(ItemList& list, ReportOutput& output, ReportFormat) { WriteXmlHeader(list, output); }
void XmlEnd(ItemList& list, ReportOutput& output, ReportFormat) { WriteXmlFooter(list, output); }

struct FormatRow {
    ReportFormat format;
    ReportFormatWriter writer;
};

// Each code appears once; the two HTML layouts share start and end and differ only in their record
// writer.
const FormatRow kFormats[] = {
    {ReportFormat::TextFile, {nullptr, WriteTextBlock, nullptr}},
    {ReportFormat::TabDelimited, {TabStart, WriteTabLine, nullptr}},
    {ReportFormat::Tabular, {nullptr, WriteTabularLine, nullptr}},
    {ReportFormat::CommaDelimited, {CsvStart, WriteCsvLine, nullptr}},
    {ReportFormat::HtmlHorizontal, {HtmlStart, WriteHtmlRow, HtmlEnd}},
    {ReportFormat::HtmlVertical, {HtmlStart, WriteHtmlItemTable, HtmlEnd}},
    {ReportFormat::Xml, {XmlStart, WriteXmlItem, XmlEnd}},
    {ReportFormat::JsonLines, {nullptr, WriteJsonLine, nullptr}},
    {ReportFormat::Har, {WriteHarStart, WriteHarEntry, WriteHarEnd}},
};

}  // namespace

const ReportFormatWriter* FormatWriter(ReportFormat format) {
    // Linear search over the nine rows; the pointer returned points into the static table and
    // stays valid while the program runs.
    for (const FormatRow& row : kFormats)
        if (row.format == format) return &row.writer;
    return nullptr;
}
