#pragma once
// The seam of the PDF preview's rasteriser: Qt PDF lives in the module "pdf", which the
// preview loads when the first one opens (see util/loaded_module.h).
class PdfPageRasteriser;

namespace PdfModule {
inline constexpr const char *kModule = "pdf";
inline constexpr const char *kCreate = "erpCreatePdfRasteriser";
// A rasteriser on Qt PDF, for the caller to own.
using Create = PdfPageRasteriser *(*)();
} // namespace PdfModule
