#pragma once
// The four plain-text formats: text blocks, tab-delimited, tabular and
// comma-delimited. Values are written by the rules of report/ValueText.h.

#include "itemlist/ItemList.h"
#include "itemlist/ReportOutput.h"

// The record writers; each ends the record and returns whether it was written.
// WriteTabLine and WriteCsvLine with a null item write the title line.
bool WriteTextBlock(ItemList& list, ReportOutput& output, const ListItem* item);
bool WriteTabLine(ItemList& list, ReportOutput& output, const ListItem* item);
bool WriteTabularLine(ItemList& list, ReportOutput& output, const ListItem* item);
bool WriteCsvLine(ItemList& list, ReportOutput& output, const ListItem* item);
// The title lines that start the tab- and comma-delimited files.
void WriteTabTitleLine(ItemList& list, ReportOutput& output);
void WriteCsvTitleLine(ItemList& list, ReportOutput& output);
