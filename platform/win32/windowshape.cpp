#include "windowshape.h"

#include <dwmapi.h>

namespace qqf::win32 {
namespace {

// From the Windows 11 SDK; older SDKs (and mingw-w64) lack the names.
constexpr DWORD CornerPreferenceAttribute = 33; // DWMWA_WINDOW_CORNER_PREFERENCE
constexpr int RoundCornersPreference = 2;       // DWMWCP_ROUND

constexpr DWORD Windows11Build = 22000;

// The true version: GetVersionEx reports what the program's manifest claims.
DWORD systemBuild()
{
    using RtlGetVersionFunction = LONG(WINAPI *)(OSVERSIONINFOW *);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll)
        return 0;
    const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
            reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "RtlGetVersion")));
    OSVERSIONINFOW version {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!rtlGetVersion || rtlGetVersion(&version) != 0)
        return 0;
    return version.dwBuildNumber;
}

// The window's DPI: per window from Windows 10 1607 on, else the screen's.
UINT dpiOfWindow(HWND window)
{
    using GetDpiForWindowFunction = UINT(WINAPI *)(HWND);
    static const auto getDpiForWindow =
            reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void (*)()>(
                    GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow) {
        if (const UINT dpi = getDpiForWindow(window))
            return dpi;
    }
    UINT dpi = 96;
    if (HDC dc = GetDC(window)) {
        dpi = UINT(GetDeviceCaps(dc, LOGPIXELSY));
        ReleaseDC(window, dc);
    }
    return dpi ? dpi : 96;
}

bool hasRegion(HWND window)
{
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    const bool has = probe && GetWindowRgn(window, probe) != ERROR;
    if (probe)
        DeleteObject(probe);
    return has;
}

// True when the window's region already is `region`: setting it again would
// only redraw the whole window.
bool hasSameRegion(HWND window, HRGN region)
{
    HRGN current = CreateRectRgn(0, 0, 0, 0);
    const bool same = current && GetWindowRgn(window, current) != ERROR
            && EqualRgn(current, region);
    if (current)
        DeleteObject(current);
    return same;
}

ShapeOutcome removeRegion(HWND window, ShapeOutcome outcome)
{
    if (hasRegion(window) && !SetWindowRgn(window, nullptr, TRUE))
        return ShapeOutcome::failed;
    return outcome;
}

} // namespace

CornerStyle CornerStyleOfThisSystem()
{
    static const CornerStyle style = systemBuild() >= Windows11Build ? CornerStyle::system
                                                                     : CornerStyle::region;
    return style;
}

int CornerEllipseSize(UINT dpi)
{
    return MulDiv(9, int(dpi ? dpi : 96), 96);
}

ShapeOutcome UpdateWindowShape(HWND window, CornerStyle style)
{
    if (!IsWindow(window))
        return ShapeOutcome::failed;
    if (style == CornerStyle::system) {
        const int preference = RoundCornersPreference;
        if (SUCCEEDED(DwmSetWindowAttribute(window, CornerPreferenceAttribute, &preference,
                                            sizeof preference)))
            return removeRegion(window, ShapeOutcome::systemCorners);
        // The system would not: a region as on earlier systems.
    }
    // Minimized, the rectangle is a placeholder off the screen; the shape is
    // set again when the window comes back.
    if (IsIconic(window))
        return hasRegion(window) ? ShapeOutcome::rounded : ShapeOutcome::unshaped;
    if (IsZoomed(window))
        return removeRegion(window, ShapeOutcome::unshaped);

    RECT outer {};
    if (!GetWindowRect(window, &outer))
        return ShapeOutcome::failed;
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const int ellipse = CornerEllipseSize(dpiOfWindow(window));
    // A rounded rectangle's region leaves out its right and bottom edges: one
    // pixel more keeps the window's last column and row.
    HRGN region = CreateRoundRectRgn(0, 0, width + 1, height + 1, ellipse, ellipse);
    if (!region)
        return ShapeOutcome::failed;
    if (hasSameRegion(window, region)) {
        DeleteObject(region);
        return ShapeOutcome::rounded;
    }
    if (!SetWindowRgn(window, region, TRUE)) {
        DeleteObject(region);
        return ShapeOutcome::failed;
    }
    return ShapeOutcome::rounded;
}

} // namespace qqf::win32
