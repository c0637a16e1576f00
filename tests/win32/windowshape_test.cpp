// The rounded window shape on a real window, through the changes a user makes
// to it: first show, resize, maximize and restore.

#include "platform/win32/windowshape.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace qqf::test {
namespace {

using win32::CornerStyle;
using win32::ShapeOutcome;

// A rectangle that compares and prints (RECT lives outside these namespaces).
struct Box
{
    long left, top, right, bottom;
    bool operator==(const Box &) const = default;
    friend std::ostream &operator<<(std::ostream &os, const Box &b)
    {
        return os << '(' << b.left << ',' << b.top << ")-(" << b.right << ',' << b.bottom << ')';
    }
};

// A plain top-level window whose shape follows it as the program's window
// does: anew at every size and DPI change.
class ShapedWindow : public testing::Test
{
protected:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM w, LPARAM l)
    {
        if (message == WM_SIZE || message == WM_DPICHANGED)
            s_lastOutcome = win32::UpdateWindowShape(window, CornerStyle::region);
        return DefWindowProcW(window, message, w, l);
    }

    void SetUp() override
    {
        WNDCLASSW windowClass {};
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        windowClass.lpszClassName = L"QQFriendsShapeTest";
        RegisterClassW(&windowClass);
        m_window = CreateWindowExW(0, L"QQFriendsShapeTest", L"苇航QQ好友提取器",
                                   WS_OVERLAPPEDWINDOW, 40, 30, 420, 300, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override
    {
        if (m_window)
            DestroyWindow(m_window);
    }

    void pump() const
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // Handles messages until `done` holds or a bounded time has passed: a
    // window system may carry out a state change after ShowWindow returned.
    template<typename Condition>
    bool pumpUntil(Condition done) const
    {
        for (int i = 0; i < 100 && !done(); ++i) {
            pump();
            Sleep(30);
        }
        pump();
        return done();
    }

    Box outerSize() const
    {
        RECT outer {};
        GetWindowRect(m_window, &outer);
        return { 0, 0, outer.right - outer.left, outer.bottom - outer.top };
    }

    // The bounding box of the window's region, in window coordinates; none
    // when the window has no region.
    std::optional<Box> regionBox() const
    {
        RECT box {};
        if (GetWindowRgnBox(m_window, &box) == ERROR)
            return std::nullopt;
        return Box { box.left, box.top, box.right, box.bottom };
    }

    void expectRoundedOverTheWholeWindow() const
    {
        const Box size = outerSize();
        const std::optional<Box> box = regionBox();
        ASSERT_TRUE(box) << "no region";
        EXPECT_EQ(*box, size) << "the shape does not cover the window";

        HRGN region = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(GetWindowRgn(m_window, region), ERROR);
        const int w = int(size.right);
        const int h = int(size.bottom);
        struct Point
        {
            int x, y;
            bool inside;
        };
        const Point points[] = {
            { 0, 0, false }, // the corners are cut away
            { w - 1, 0, false },    { 0, h - 1, false }, { w - 1, h - 1, false },
            { 4, 4, true },         // a 9 x 9 ellipse cuts only a few pixels
            { w - 1, h / 2, true }, // the last column and row stay
            { w / 2, h - 1, true }, { 0, h / 2, true },  { w / 2, h / 2, true },
        };
        for (const Point &p : points)
            EXPECT_EQ(PtInRegion(region, p.x, p.y) != FALSE, p.inside) << p.x << "," << p.y;
        DeleteObject(region);
    }

    HWND m_window = nullptr;
    static inline ShapeOutcome s_lastOutcome = ShapeOutcome::failed;
};

TEST_F(ShapedWindow, FollowsFirstShowResizeMaximizeAndRestore)
{
    ShowWindow(m_window, SW_SHOWNORMAL);
    pump();
    // First show: the program shapes the window when it appears.
    EXPECT_EQ(win32::UpdateWindowShape(m_window, CornerStyle::region), ShapeOutcome::rounded);
    {
        SCOPED_TRACE("first show");
        expectRoundedOverTheWholeWindow();
    }

    SetWindowPos(m_window, nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
    pump();
    EXPECT_EQ(s_lastOutcome, ShapeOutcome::rounded);
    {
        SCOPED_TRACE("resized");
        const Box size = outerSize();
        EXPECT_EQ(size.right, 640);
        EXPECT_EQ(size.bottom, 480);
        expectRoundedOverTheWholeWindow();
    }

    ShowWindow(m_window, SW_MAXIMIZE);
    ASSERT_TRUE(pumpUntil([this] { return IsZoomed(m_window) != FALSE; }));
    EXPECT_EQ(s_lastOutcome, ShapeOutcome::unshaped);
    EXPECT_EQ(regionBox(), std::nullopt) << "maximized, the whole window shows";

    ShowWindow(m_window, SW_RESTORE);
    ASSERT_TRUE(pumpUntil([this] { return IsZoomed(m_window) == FALSE; }));
    EXPECT_EQ(s_lastOutcome, ShapeOutcome::rounded);
    {
        SCOPED_TRACE("restored");
        expectRoundedOverTheWholeWindow();
    }
}

TEST_F(ShapedWindow, ShapingTwiceKeepsTheSameRegion)
{
    ShowWindow(m_window, SW_SHOWNORMAL);
    pump();
    EXPECT_EQ(win32::UpdateWindowShape(m_window, CornerStyle::region), ShapeOutcome::rounded);
    EXPECT_EQ(win32::UpdateWindowShape(m_window, CornerStyle::region), ShapeOutcome::rounded);
    expectRoundedOverTheWholeWindow();
}

TEST_F(ShapedWindow, SystemCornersLeaveNoRegion)
{
    ShowWindow(m_window, SW_SHOWNORMAL);
    pump();
    ASSERT_EQ(win32::UpdateWindowShape(m_window, CornerStyle::region), ShapeOutcome::rounded);
    // Where the system takes the corner preference, the earlier region goes;
    // where it refuses, the window keeps a fitting region.
    const ShapeOutcome outcome = win32::UpdateWindowShape(m_window, CornerStyle::system);
    if (outcome == ShapeOutcome::systemCorners) {
        EXPECT_EQ(regionBox(), std::nullopt);
    } else {
        EXPECT_EQ(outcome, ShapeOutcome::rounded);
        expectRoundedOverTheWholeWindow();
    }
}

TEST_F(ShapedWindow, AWindowThatIsGoneIsNotShaped)
{
    DestroyWindow(m_window);
    const HWND gone = m_window;
    m_window = nullptr;
    EXPECT_EQ(win32::UpdateWindowShape(gone, CornerStyle::region), ShapeOutcome::failed);
}

TEST(WindowShape, CornerEllipseScalesWithTheDpi)
{
    const std::pair<UINT, int> cases[] = { { 96, 9 },   { 120, 11 }, { 144, 14 },
                                           { 192, 18 }, { 288, 27 }, { 0, 9 } };
    for (const auto &[dpi, size] : cases)
        EXPECT_EQ(win32::CornerEllipseSize(dpi), size) << dpi << " dpi";
}

TEST(WindowShape, WineIsTakenForAWindowsWithoutSystemCorners)
{
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr)
        GTEST_SKIP() << "which style Windows has depends on its version";
    EXPECT_EQ(win32::CornerStyleOfThisSystem(), CornerStyle::region);
}

} // namespace
} // namespace qqf::test
