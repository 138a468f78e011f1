/*
 * Finds a usable GDI+ font by trying the named family, then the generic sans-serif one, then the
 * first suitable installed family. Each attempt goes through fontOf, which turns a failure into
 * null so the next can follow. Family objects made for an attempt are deleted once the font
 * exists.
 */
#include "graph/GraphFont.h"

#include <vector>

namespace {

GpFont* fontOf(GpFontFamily* family, float points) {
    GpFont* font = nullptr;
    if (family &&
        GdipCreateFont(family, points, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint, &font) != Gdiplus::Ok)
        font = nullptr;
    return font;
}

GpFont* namedFont(const wchar_t* name, float points, GpStatus& status) {
    GpFontFamily* family = nullptr;
    status = GdipCreateFontFamilyFromName(name, nullptr, &family);
    GpFont* font = status == Gdiplus::Ok ? fontOf(family, points) : nullptr;
    if (family) GdipDeleteFontFamily(family);
    // A family can be found and still yield no font; the status must then report a failure, as the
    // caller's only sign that this family was not used.
    if (status == Gdiplus::Ok && !font) status = Gdiplus::GenericError;
    return font;
}

// The name of the first installed family with a regular face, looked up once: the list's
// families are left to the collection (where they are copies, that leaves one each, once).
struct FirstInstalledFamily {
    wchar_t name[LF_FACESIZE] = {0};
    FirstInstalledFamily() {
        Gdiplus::GpFontCollection* installed = nullptr;
        INT count = 0;
        if (GdipNewInstalledFontCollection(&installed) != Gdiplus::Ok || !installed ||
            GdipGetFontCollectionFamilyCount(installed, &count) != Gdiplus::Ok || count <= 0)
            return;
        std::vector<GpFontFamily*> families(static_cast<size_t>(count), nullptr);
        INT found = 0;
        if (GdipGetFontCollectionFamilyList(installed, count, families.data(), &found) != Gdiplus::Ok) return;
        for (INT i = 0; i < found && i < count; ++i) {
            BOOL regular = FALSE;
            if (families[i] &&
                GdipIsStyleAvailable(families[i], Gdiplus::FontStyleRegular, &regular) == Gdiplus::Ok &&
                regular && GdipGetFamilyName(families[i], name, LANG_NEUTRAL) == Gdiplus::Ok && name[0])
                return;
        }
        // Empties the buffer in case a failed lookup wrote to it, since an empty name means that
        // no family was found.
        name[0] = 0;
    }
};

} // namespace

GpFont* createGraphFont(const wchar_t* family, float points, GpStatus* status) {
    GpStatus named = Gdiplus::Ok;
    GpFont* font = namedFont(family, points, named);
    // Set before the fallbacks run, so a failing status can accompany a valid font.
    if (status) *status = named;
    if (font) return font;

    GpFontFamily* generic = nullptr;
    if (GdipGetGenericFontFamilySansSerif(&generic) == Gdiplus::Ok) font = fontOf(generic, points);
    if (generic) GdipDeleteFontFamily(generic);
    if (font) return font;

    // Constructed on the first call that gets this far, so the scan of installed fonts costs
    // nothing while the earlier attempts succeed.
    static const FirstInstalledFamily installed;
    GpStatus ignored = Gdiplus::Ok;
    return installed.name[0] ? namedFont(installed.name, points, ignored) : nullptr;
}
