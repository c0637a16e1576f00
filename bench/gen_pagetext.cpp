// bench_gen_pagetext: writes a friend-list page text of a given size in UTF-8,
// shaped like what the browser copies from a QQ Mail group page: a line before
// the toolbar, the toolbar with the group heading and the column headers, then
// one friend a line ending in the mail suffix, with CR LF line ends.
//
//   bench_gen_pagetext MIB FILE     (prints the number of friends written)
//
// The text is the same for the same size on every run.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Nicknames as people choose them: Chinese, Latin with spaces, emoji, digits at
// the end, and some that are the QQ number itself (those get "" and take the
// number twice).
const char *const Nicknames[] = {
    "张三",
    "李小龙的铁杆粉丝",
    "Tom Hanks",
    "  王五 ",
    "小明😀快乐每一天",
    "Alice Brown",
    "一叶知秋的小世界",
    "深圳-老陈-电子产品批发",
    "",
    "Kevin2008",
    "☆星星点灯☆",
    "abc（测试账号）",
    "远方的朋友们你们好吗",
    "Mr. Lee ",
    "",
    "云淡风轻近午天",
    "阿强@工作室",
    "Lucy & Lily",
    "北京欢迎你 2008",
    "老同学聚会召集人",
    "心若止水，静看花开",
    "上海 浦东 张先生",
};
constexpr int NicknameCount = sizeof(Nicknames) / sizeof(Nicknames[0]);
const char *const Notes[] = { "（大学同学）", "-客户", " [VIP会员]", "@广州分公司",
                              "（备注：很重要的朋友）" };
constexpr int NoteCount = sizeof(Notes) / sizeof(Notes[0]);

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_gen_pagetext MIB FILE\n");
        return 2;
    }
    const double mib = std::atof(argv[1]);
    const auto target = static_cast<std::uint64_t>(mib * 1024 * 1024);
    if (target == 0) {
        std::fprintf(stderr, "bench_gen_pagetext: MIB must be positive\n");
        return 2;
    }

    // Friends first, so that the heading can carry their number.
    std::string body;
    body.reserve(target + 256);
    std::uint64_t friends = 0;
    std::uint32_t state = 12345;
    const std::string headingTemplate =
            "收件箱\r\n工具新建组通讯录QQ网友(0000000000)我的好友姓名↓邮箱↓\r\n";
    // Never past the target: a page of 1024 MiB is still within the tool's
    // limit of 1 GiB.
    std::string line;
    for (;;) {
        state = state * 1664525u + 1013904223u;
        const std::string number = std::to_string(10000 + (state >> 3) % 2999990000u);
        const char *nickname = Nicknames[(state >> 24) % NicknameCount];
        line = *nickname ? std::string(nickname) : number;
        // Every other nickname carries a note, as people add them.
        if ((state >> 20) & 1)
            line += Notes[(state >> 16) % NoteCount];
        line += number;
        line += "@qq.com\r\n";
        // The last line end is dropped below.
        if (headingTemplate.size() + body.size() + line.size() - 2 > target)
            break;
        body += line;
        ++friends;
    }
    // The copied text has no line end after the last friend.
    if (!body.empty())
        body.resize(body.size() - 2);

    std::FILE *out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    const std::string heading = "收件箱\r\n工具新建组通讯录QQ网友(" + std::to_string(friends)
            + ")我的好友姓名↓邮箱↓\r\n";
    const bool ok = std::fwrite(heading.data(), 1, heading.size(), out) == heading.size()
            && std::fwrite(body.data(), 1, body.size(), out) == body.size();
    if (std::fclose(out) != 0 || !ok) {
        std::fprintf(stderr, "bench_gen_pagetext: could not write %s\n", argv[2]);
        return 1;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(friends));
    return 0;
}
