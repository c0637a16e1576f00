// The icon of the window program as Explorer and shortcuts read it: the
// resource qqfriends.exe gets (qqfriends_add_version_resource), linked into
// this test program and read back from it.

#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <set>

namespace {

// An icon group as the resource stores it (the .ico file's directory, with
// resource ids in place of file offsets).
#pragma pack(push, 2)
struct GroupIconEntry
{
    BYTE width; // 0 for 256
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    WORD id;
};
struct GroupIconHeader
{
    WORD reserved;
    WORD type; // 1 for icons
    WORD count;
};
#pragma pack(pop)

// A resource's name or type given by number (MAKEINTRESOURCEW, without its
// cast of the old style).
LPCWSTR numbered(WORD id)
{
    return reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(id));
}
constexpr WORD IconType = 3;       // RT_ICON
constexpr WORD GroupIconType = 14; // RT_GROUP_ICON

struct Resource
{
    const BYTE *bytes = nullptr;
    DWORD size = 0;
};

Resource findResource(LPCWSTR name, LPCWSTR type)
{
    const HMODULE self = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(self, name, type);
    if (!found)
        return {};
    return { static_cast<const BYTE *>(LockResource(LoadResource(self, found))),
             SizeofResource(self, found) };
}

// The side of an icon as Windows draws it; 0 for none.
int drawnSide(HICON icon)
{
    ICONINFO info = {};
    if (!icon || !GetIconInfo(icon, &info))
        return 0;
    BITMAP bitmap = {};
    int side = 0;
    if (GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap))
        side = bitmap.bmWidth;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return side;
}

// The side of an icon image of the resource, drawn at its own size.
int drawnSide(const Resource &image)
{
    const HICON icon = CreateIconFromResourceEx(const_cast<BYTE *>(image.bytes), image.size, TRUE,
                                                0x00030000, 0, 0, LR_DEFAULTCOLOR);
    const int side = drawnSide(icon);
    if (icon)
        DestroyIcon(icon);
    return side;
}

TEST(ProgramIcon, FirstGroupHoldsEverySizeFrom16To256)
{
    const Resource group = findResource(numbered(1), numbered(GroupIconType));
    ASSERT_NE(group.bytes, nullptr) << "no icon group 1";
    ASSERT_GE(group.size, sizeof(GroupIconHeader));
    const auto *header = reinterpret_cast<const GroupIconHeader *>(group.bytes);
    EXPECT_EQ(header->type, 1);
    ASSERT_EQ(group.size, sizeof(GroupIconHeader) + header->count * sizeof(GroupIconEntry));
    const auto *entries = reinterpret_cast<const GroupIconEntry *>(header + 1);

    std::set<int> sides;
    for (WORD i = 0; i < header->count; ++i) {
        const GroupIconEntry &entry = entries[i];
        const int side = entry.width == 0 ? 256 : entry.width;
        EXPECT_EQ(entry.width, entry.height) << "image " << i;
        sides.insert(side);
        // Each image is there and draws at its size, the PNG of 256 pixels too.
        const Resource image = findResource(numbered(entry.id), numbered(IconType));
        ASSERT_NE(image.bytes, nullptr) << "no image " << entry.id;
        EXPECT_EQ(image.size, entry.bytesInResource);
        EXPECT_EQ(drawnSide(image), side) << "image " << entry.id;
    }
    EXPECT_EQ(sides, (std::set<int> { 16, 24, 32, 48, 64, 128, 256 }));
}

// What a shortcut asks for: the program's icon at a size, from its file.
TEST(ProgramIcon, LoadsFromTheProgramFileAtLargeAndSmallSizes)
{
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    HICON largeIcon = nullptr;
    HICON smallIcon = nullptr;
    EXPECT_GT(ExtractIconExW(path, 0, &largeIcon, &smallIcon, 1), 0u);
    ASSERT_NE(largeIcon, nullptr);
    ASSERT_NE(smallIcon, nullptr);
    EXPECT_EQ(drawnSide(largeIcon), GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(drawnSide(smallIcon), GetSystemMetrics(SM_CXSMICON));
    DestroyIcon(largeIcon);
    DestroyIcon(smallIcon);
}

} // namespace
