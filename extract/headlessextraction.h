#pragma once

#include "extract/extractioncommand.h"

#include <QString>

namespace qqf {

// Step two for a page text already in hand, with a host that has no window:
// the first extraction of a run (no heading or group name from before), the
// file going into `folder` in `format`. Messages are not shown; the result
// holds the last. The page text is handed over: no copy of it stays behind
// while the list is cut from it.
ExtractionResult RunHeadlessExtraction(QString pageText, const QString &folder,
                                       SaveFormat format = SaveFormat::Xls);

} // namespace qqf
