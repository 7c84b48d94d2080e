// libFuzzer target: the code-page conversions and the Shift-JIS / EUC-JP
// conversions and character tests of the Japanese strings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lang/CodePage.h"
#include "lang/JString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Empty inputs and inputs over 16 KiB are skipped. The first byte chooses the code page and is
    // not part of the text.
    if (size < 1 || size > 1 << 14) return 0;
    static const int kPages[] = {932, 20932, 936, 949, 950, 1252, 65001, 1251, 1253, 874, 1258, 0, 51932, 12345};
    // The index is data[0] modulo the 14 entries; 0 and 12345 put pages into the mix that are not
    // in common use.
    const int page = kPages[data[0] % (sizeof kPages / sizeof kPages[0])];
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    // A conversion that refuses the input throws CodePageError, which ends only this block; the
    // checks below run in every case.
    try {
        std::u16string wide = ConvertToWide(bytes, page);
        std::string back = ConvertFromWide(wide, page);
        std::string utf8 = CodePageToUtf8(bytes, page);
        std::string again = Utf8ToCodePage(utf8, page);
        // The run aborts when the round trip through UTF-8 yields a NUL byte.
        if (again.find('\0') != std::string::npos) std::abort();
        // The raw bytes are also fed in as if they were UTF-8.
        Utf8ToCodePage(bytes, page);
    } catch (const CodePageError&) {
    }
    std::u16string units = Utf8ToUtf16(bytes);
    Utf16ToUtf8(units);
    // An even-length input is also read as raw UTF-16 units.
    if (bytes.size() % 2 == 0) Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2));
    for (unsigned char c : bytes.substr(0, 8)) IsDbcsLeadByte(page, c);

    // For each tag the bytes are taken in that encoding and converted to the other, so the EUC and
    // Shift-JIS checks each see either the raw bytes or a converted copy.
    for (int tag : {CJString::kSjis, CJString::kEuc}) {
        CJString s(bytes, tag);
        CJString euc = tag == CJString::kSjis ? s.ToEUC() : s;
        CJString sjis = tag == CJString::kEuc ? s.ToSJIS() : s;
        euc.ContainsKanjiEuc();
        euc.HasKanjiRunEuc();
        euc.ContainsKanaEuc();
        euc.ContainsKatakanaEuc();
        // The position checks stop after the first 32 positions.
        for (int pos = 0; pos < int(euc.size()) && pos < 32; ++pos) euc.IsEucKanjiAt(pos);
        for (int pos = 0; pos < int(sjis.size()) && pos < 32; ++pos) sjis.IsSjisDoubleByteAt(pos);
        CJString::IsOfEncoding(bytes.c_str(), tag);
    }
    HasEucLeadByte(bytes.c_str());
    HasSjisLeadByte(bytes.c_str());
    // The bytes are taken in pairs up to 64 bytes, and an odd last byte is skipped.
    for (size_t i = 0; i + 1 < bytes.size() && i < 64; i += 2) {
        unsigned char c1 = bytes[i], c2 = bytes[i + 1];
        CJString::SjisToJis(c1, c2);
        CJString::JisToSjis(c1, c2);
    }
    return 0;
}
