// The rounded window shape on a real window.

#include "windowshape.h"

#include <gtest/gtest.h>

namespace qqf::test {
namespace {

class RoundWindowCorners : public testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"QQFriendsShapeTest";
        RegisterClassW(&windowClass);
        m_window = CreateWindowExW(0, L"QQFriendsShapeTest", L"shape", WS_POPUP, 0, 0, Width,
                                   Height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override
    {
        if (m_window)
            DestroyWindow(m_window);
    }

    static constexpr int Width = 200;
    static constexpr int Height = 100;
    HWND m_window = nullptr;
};

TEST_F(RoundWindowCorners, WindowTakesARegionWithRoundedCorners)
{
    ASSERT_TRUE(win32::roundWindowCorners(m_window, Width, Height));

    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(m_window, region), ERROR);
    struct Point
    {
        int x, y;
        bool inside;
    };
    const Point points[] = {
        {Width / 2, Height / 2, true},
        {0, 0, false}, // the corners are cut away
        {Width - 1, 0, false},
        {0, Height - 1, false},
        {Width - 1, Height - 1, false},
        {4, 4, true}, // a 9 x 9 ellipse cuts only a few pixels
        {Width - 1, Height / 2, true}, // the last column and row stay
        {Width / 2, Height - 1, true},
        {0, Height / 2, true},
    };
    for (const Point &p : points)
        EXPECT_EQ(PtInRegion(region, p.x, p.y) != FALSE, p.inside) << p.x << "," << p.y;
    DeleteObject(region);
}

TEST_F(RoundWindowCorners, AWindowThatIsGoneRefusesTheRegion)
{
    DestroyWindow(m_window);
    const HWND gone = m_window;
    m_window = nullptr;
    EXPECT_FALSE(win32::roundWindowCorners(gone, Width, Height));
}

} // namespace
} // namespace qqf::test
