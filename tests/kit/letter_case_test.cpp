#include "kit/LetterCase.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <string>
#include <wctype.h>

namespace {

TEST(LetterCase, UpperCaseLetter) {
    struct Case {
        char32_t in, out;
    };
    const Case cases[] = {
        {U'a', U'A'},      {U'z', U'Z'}, {U'A', U'A'}, {U'1', U'1'},           {U' ', U' '},
        {U'à', U'À'},      {U'þ', U'Þ'}, {U'÷', U'÷'}, {U'ÿ', U'Ÿ'},           {U'µ', U'Μ'},
        {U'ß', U'ß'},      {U'ā', U'Ā'}, {U'Ā', U'Ā'}, {U'ı', U'I'},           {U'ĸ', U'ĸ'},
        {U'ŀ', U'Ŀ'},      {U'ž', U'Ž'}, {U'ſ', U'S'}, {U'ǆ', U'Ǆ'},           {U'ǅ', U'ǅ'},
        {U'ɐ', U'\u2C6F'}, {U'α', U'Α'}, {U'ω', U'Ω'}, {U'ς', U'Σ'},           {U'ά', U'Ά'},
        {U'ώ', U'Ώ'},      {U'ΐ', U'ΐ'}, {U'а', U'А'}, {U'я', U'Я'},           {U'ё', U'Ё'},
        {U'џ', U'Џ'},      {U'ґ', U'Ґ'}, {U'ӏ', U'Ӏ'}, {U'ա', U'Ա'},           {U'ạ', U'Ạ'},
        {U'ỹ', U'Ỹ'},      {U'ᾳ', U'ᾼ'}, {U'ἀ', U'Ἀ'}, {U'\u2170', U'\u2170'}, {0x10FFFF, 0x10FFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpperCaseLetter(c.in), c.out) << std::hex << uint32_t(c.in);
}

// Every capital the table gives is the one the C library's UTF-8 locale gives,
// and a capital is its own capital.
TEST(LetterCase, AgreesWithTheCLibrary) {
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (!utf8) GTEST_SKIP() << "no C.UTF-8 locale to compare with";
    int raised = 0;
    for (char32_t c = 0; c < 0x2000; ++c) {
        const char32_t upper = UpperCaseLetter(c);
        if (upper == c) continue;
        ++raised;
        EXPECT_EQ(upper, static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8)))
            << std::hex << uint32_t(c);
        EXPECT_EQ(UpperCaseLetter(upper), upper) << std::hex << uint32_t(c);
    }
    freelocale(utf8);
    EXPECT_GT(raised, 600) << "the Latin, Greek, Cyrillic and Armenian letters";
}

TEST(LetterCase, AppendUpperCaseCharacterReadsOneUtf8Character) {
    struct Case {
        std::string in;
        std::string out;
        size_t length;
    };
    const Case cases[] = {
        {"abc", "A", 1},
        {"\xc3\xa9t\xc3\xa9", "\xc3\x89", 2},         // é -> É
        {"\xc4\xb1x", "I", 2},                        // ı -> I, shorter
        {"\xc9\x90", "\xe2\xb1\xaf", 2},              // ɐ -> Ɐ, longer
        {"\xe1\xba\xa1", "\xe1\xba\xa0", 3},          // ạ -> Ạ
        {"\xf0\x9f\x98\x80!", "\xf0\x9f\x98\x80", 4}, // an emoji stays
        {"\xff", "\xff", 1},                          // never a UTF-8 byte
        {"\x80"
         "a",
         "\x80", 1},         // a stray continuation byte
        {"\xc3", "\xc3", 1}, // cut off at the end
        {"\xc3"
         "a",
         "\xc3", 1},                     // cut off before a letter
        {"\xc1\xa1", "\xc1", 1},         // 'a' in an overlong form
        {"\xe0\x80\xa1", "\xe0", 1},     // overlong in three bytes
        {"\xed\xa0\x80", "\xed", 1},     // a surrogate
        {"\xf4\x90\x80\x80", "\xf4", 1}, // past U+10FFFF
    };
    for (const Case& c : cases) {
        std::string out = "<";
        EXPECT_EQ(AppendUpperCaseCharacter(c.in, out), c.length) << c.in;
        EXPECT_EQ(out, "<" + c.out) << c.in;
    }
}

} // namespace
