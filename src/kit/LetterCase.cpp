/*
 * Raises single UTF-8 characters to upper case without using the locale. AppendUpperCaseCharacter
 * decodes the character at the front of a text, maps it through UpperCaseLetter and encodes the
 * result onto the output. The mapping handles ASCII directly and searches a sorted table of letter
 * runs for the rest. Bytes that do not decode are copied as they are, so malformed text passes
 * through unchanged. Nothing is kept between calls; a caller moves through a text by the returned
 * byte count.
 */
#include "kit/LetterCase.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Runs of lower-case letters (Unicode category Ll) whose capitals lie at the
// same distance: from `first` to `last` in steps of `step`, the capital is the
// letter plus `delta`. These are the simple upper-case mappings of the Unicode
// Character Database (14.0) for U+0080-U+058F and U+1E00-U+1FFF; letters with
// no single-letter capital (ß, ŉ, ĸ, ...) are left out and stay as they are.
struct Run {
    // Both ends are inclusive; a lone letter has first equal to last.
    char32_t first, last;
    // A step of 2 covers blocks where capitals and small letters alternate, so that only the small
    // ones match.
    int step, delta;
};

// The runs must stay in ascending order and must not overlap, because UpperCaseLetter finds them
// by binary search.
constexpr Run kRuns[] = {
    {0x00B5, 0x00B5, 1, 743},   {0x00E0, 0x00F6, 1, -32},   {0x00F8, 0x00FE, 1, -32},
    {0x00FF, 0x00FF, 1, 121},   {0x0101, 0x012F, 2, -1},    {0x0131, 0x0131, 1, -232},
    {0x0133, 0x0137, 2, -1},    {0x013A, 0x0148, 2, -1},    {0x014B, 0x0177, 2, -1},
    {0x017A, 0x017E, 2, -1},    {0x017F, 0x017F, 1, -300},  {0x0180, 0x0180, 1, 195},
    {0x0183, 0x0185, 2, -1},    {0x0188, 0x0188, 1, -1},    {0x018C, 0x018C, 1, -1},
    {0x0192, 0x0192, 1, -1},    {0x0195, 0x0195, 1, 97},    {0x0199, 0x0199, 1, -1},
    {0x019A, 0x019A, 1, 163},   {0x019E, 0x019E, 1, 130},   {0x01A1, 0x01A5, 2, -1},
    {0x01A8, 0x01A8, 1, -1},    {0x01AD, 0x01AD, 1, -1},    {0x01B0, 0x01B0, 1, -1},
    {0x01B4, 0x01B6, 2, -1},    {0x01B9, 0x01B9, 1, -1},    {0x01BD, 0x01BD, 1, -1},
    {0x01BF, 0x01BF, 1, 56},    {0x01C6, 0x01C6, 1, -2},    {0x01C9, 0x01C9, 1, -2},
    {0x01CC, 0x01CC, 1, -2},    {0x01CE, 0x01DC, 2, -1},    {0x01DD, 0x01DD, 1, -79},
    {0x01DF, 0x01EF, 2, -1},    {0x01F3, 0x01F3, 1, -2},    {0x01F5, 0x01F5, 1, -1},
    {0x01F9, 0x021F, 2, -1},    {0x0223, 0x0233, 2, -1},    {0x023C, 0x023C, 1, -1},
    {0x023F, 0x0240, 1, 10815}, {0x0242, 0x0242, 1, -1},    {0x0247, 0x024F, 2, -1},
    {0x0250, 0x0250, 1, 10783}, {0x0251, 0x0251, 1, 10780}, {0x0252, 0x0252, 1, 10782},
    {0x0253, 0x0253, 1, -210},  {0x0254, 0x0254, 1, -206},  {0x0256, 0x0257, 1, -205},
    {0x0259, 0x0259, 1, -202},  {0x025B, 0x025B, 1, -203},  {0x025C, 0x025C, 1, 42319},
    {0x0260, 0x0260, 1, -205},  {0x0261, 0x0261, 1, 42315}, {0x0263, 0x0263, 1, -207},
    {0x0265, 0x0265, 1, 42280}, {0x0266, 0x0266, 1, 42308}, {0x0268, 0x0268, 1, -209},
    {0x0269, 0x0269, 1, -211},  {0x026A, 0x026A, 1, 42308}, {0x026B, 0x026B, 1, 10743},
    {0x026C, 0x026C, 1, 42305}, {0x026F, 0x026F, 1, -211},  {0x0271, 0x0271, 1, 10749},
    {0x0272, 0x0272, 1, -213},  {0x0275, 0x0275, 1, -214},  {0x027D, 0x027D, 1, 10727},
    {0x0280, 0x0280, 1, -218},  {0x0282, 0x0282, 1, 42307}, {0x0283, 0x0283, 1, -218},
    {0x0287, 0x0287, 1, 42282}, {0x0288, 0x0288, 1, -218},  {0x0289, 0x0289, 1, -69},
    {0x028A, 0x028B, 1, -217},  {0x028C, 0x028C, 1, -71},   {0x0292, 0x0292, 1, -219},
    {0x029D, 0x029D, 1, 42261}, {0x029E, 0x029E, 1, 42258}, {0x0371, 0x0373, 2, -1},
    {0x0377, 0x0377, 1, -1},    {0x037B, 0x037D, 1, 130},   {0x03AC, 0x03AC, 1, -38},
    {0x03AD, 0x03AF, 1, -37},   {0x03B1, 0x03C1, 1, -32},   {0x03C2, 0x03C2, 1, -31},
    {0x03C3, 0x03CB, 1, -32},   {0x03CC, 0x03CC, 1, -64},   {0x03CD, 0x03CE, 1, -63},
    {0x03D0, 0x03D0, 1, -62},   {0x03D1, 0x03D1, 1, -57},   {0x03D5, 0x03D5, 1, -47},
    {0x03D6, 0x03D6, 1, -54},   {0x03D7, 0x03D7, 1, -8},    {0x03D9, 0x03EF, 2, -1},
    {0x03F0, 0x03F0, 1, -86},   {0x03F1, 0x03F1, 1, -80},   {0x03F2, 0x03F2, 1, 7},
    {0x03F3, 0x03F3, 1, -116},  {0x03F5, 0x03F5, 1, -96},   {0x03F8, 0x03F8, 1, -1},
    {0x03FB, 0x03FB, 1, -1},    {0x0430, 0x044F, 1, -32},   {0x0450, 0x045F, 1, -80},
    {0x0461, 0x0481, 2, -1},    {0x048B, 0x04BF, 2, -1},    {0x04C2, 0x04CE, 2, -1},
    {0x04CF, 0x04CF, 1, -15},   {0x04D1, 0x052F, 2, -1},    {0x0561, 0x0586, 1, -48},
    {0x1E01, 0x1E95, 2, -1},    {0x1E9B, 0x1E9B, 1, -59},   {0x1EA1, 0x1EFF, 2, -1},
    {0x1F00, 0x1F07, 1, 8},     {0x1F10, 0x1F15, 1, 8},     {0x1F20, 0x1F27, 1, 8},
    {0x1F30, 0x1F37, 1, 8},     {0x1F40, 0x1F45, 1, 8},     {0x1F51, 0x1F57, 2, 8},
    {0x1F60, 0x1F67, 1, 8},     {0x1F70, 0x1F71, 1, 74},    {0x1F72, 0x1F75, 1, 86},
    {0x1F76, 0x1F77, 1, 100},   {0x1F78, 0x1F79, 1, 128},   {0x1F7A, 0x1F7B, 1, 112},
    {0x1F7C, 0x1F7D, 1, 126},   {0x1F80, 0x1F87, 1, 8},     {0x1F90, 0x1F97, 1, 8},
    {0x1FA0, 0x1FA7, 1, 8},     {0x1FB0, 0x1FB1, 1, 8},     {0x1FB3, 0x1FB3, 1, 9},
    {0x1FBE, 0x1FBE, 1, -7205}, {0x1FC3, 0x1FC3, 1, 9},     {0x1FD0, 0x1FD1, 1, 8},
    {0x1FE0, 0x1FE1, 1, 8},     {0x1FE5, 0x1FE5, 1, 7},     {0x1FF3, 0x1FF3, 1, 9},
};

// Reads the UTF-8 character at the start of `text` into `code` and returns its
// length, or 0 when the bytes are not a well-formed character (a stray
// continuation byte, a cut-off sequence, an overlong form, a surrogate or a
// code point past U+10FFFF).
size_t Decode(std::string_view text, char32_t& code) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the
    // comparisons below.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // The text must not be empty, since the first byte is read before any size check.
    const unsigned char lead = byte(0);
    size_t length;
    // The smallest code point that needs this length; anything below it is an overlong form.
    char32_t least;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // 0xC0 and 0xC1 are left out because they could only begin overlong forms. For the bytes
        // C3 A9, the lead leaves 3, and the loop below makes 3 << 6 | 0x29 = 0xE9.
        length = 2, least = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, least = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, least = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i) & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 80 has the right shape but decodes to 0,
    // below the 0x800 that three bytes require.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

void Encode(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
        return;
    }
    const size_t length = code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    // Indexed by length. The first two entries only fill places, as one-byte characters have
    // already returned.
    static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    char bytes[4];
    // Fills from the last byte backwards, six bits at a time, so that what remains in code fits
    // beside the lead marker. 0xC9 gives 0x89 and then 0xC3.
    for (size_t i = length - 1; i > 0; --i, code >>= 6)
        bytes[i] = static_cast<char>(0x80 | (code & 0x3F));
    bytes[0] = static_cast<char>(kLead[length] | code);
    out.append(bytes, length);
}

} // namespace

char32_t UpperCaseLetter(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    // The last run starting at or before `c` is the only one that can hold it.
    const Run* run = std::upper_bound(std::begin(kRuns), std::end(kRuns), c,
                                      [](char32_t code, const Run& r) { return code < r.first; });
    // Characters below the first run have no entry, and stepping back from the beginning would
    // leave the table.
    if (run == std::begin(kRuns)) return c;
    --run;
    // The nearest run may end before c or step over it. U+00F7 lies past the run ending at U+00F6,
    // and U+0102 is one off the step of 2 from U+0101; both come back unchanged.
    if (c > run->last || (c - run->first) % run->step != 0) return c;
    // Computed as signed because many deltas are negative: U+0430 with -32 becomes U+0410.
    return static_cast<char32_t>(static_cast<int32_t>(c) + run->delta);
}

// Returns the bytes read, not the bytes written, and the two can differ: U+0131 takes two bytes,
// but its capital is the one-byte letter I. The text must not be empty.
size_t AppendUpperCaseCharacter(std::string_view text, std::string& out) {
    char32_t code = 0;
    const size_t length = Decode(text, code);
    if (length == 0) {
        // Consuming just one byte lets the caller try again at the next one, so a bad byte does
        // not swallow a valid character behind it.
        out += text.front();
        return 1;
    }
    Encode(UpperCaseLetter(code), out);
    return length;
}
