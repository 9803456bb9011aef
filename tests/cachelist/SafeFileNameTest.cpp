#include <gtest/gtest.h>

#include <string>

#include "cachelist/SafeFileName.h"
#include "platform/Text.h"

TEST(SafeFileName, EveryPieceBecomesOnePlainEntryOfItsFolder) {
    const struct Case { std::u16string in, out; } cases[] = {
        {u"logo.gif", u"logo.gif"},
        {u"", u""},
        {u".", u"_"},
        {u"..", u"__"},
        {u"...", u"___"},
        {u".hidden", u".hidden"},
        {u"a..b", u"a..b"},
        {u"trail.", u"trail_"},
        {u"trail. .", u"trail___"},
        {u"space ", u"space_"},
        {u"C:", u"C_"},
        {u"file.txt:stream:$DATA", u"file.txt_stream_$DATA"},
        {u"a/b\\c", u"a_b_c"},
        {u"<>\"|?*", u"______"},
        {std::u16string(u"tab\there\x01\x7F", 10), u"tab_here__"},
        {u"CON", u"_CON"},
        {u"con.txt", u"_con.txt"},
        {u"Nul.tar.gz", u"_Nul.tar.gz"},
        {u"aux ", u"aux_"},
        {u"PRN .txt", u"_PRN .txt"},
        {u"COM1", u"_COM1"},
        {u"lpt9.log", u"_lpt9.log"},
        {u"COM\u00B9", u"_COM\u00B9"},
        {u"CONIN$", u"_CONIN$"},
        {u"conout$.x", u"_conout$.x"},
        {u"COM10", u"COM10"},
        {u"CONSOLE", u"CONSOLE"},
        {u"LPT", u"LPT"},
        {u"nul_file", u"nul_file"},
        {u"gr\u00FC\u00DFe \u65E5\u672C.txt", u"gr\u00FC\u00DFe \u65E5\u672C.txt"},
        // Bidirectional controls would make a name show other than it is.
        {u"\u202Etxt.exe.txt", u"_txt.exe.txt"},
        {u"a\u202Ab\u202Bc\u202Cd\u202De", u"a_b_c_d_e"},
        {u"\u2066x\u2067y\u2068z\u2069", u"_x_y_z_"},
        {u"l\u200Er\u200Fm\u061C", u"l_r_m_"},
        {u"\u200D\u2060\u202F\u2065\u206A", u"\u200D\u2060\u202F\u2065\u206A"},   // neighbours of the range stay
    };
    for (const Case& c : cases) EXPECT_EQ(SafeFileName(c.in), c.out) << platform::WideToUtf8(c.in);
}

TEST(SafeFileName, LongNamesAreCutTo255CharactersWithoutSplittingAPair) {
    EXPECT_EQ(SafeFileName(std::u16string(300, u'x')), std::u16string(255, u'x'));
    // A pair of surrogates across the cut goes whole.
    const std::u16string pairs = std::u16string(254, u'x') + u"\U0001F600" + u"tail";
    EXPECT_EQ(SafeFileName(pairs), std::u16string(254, u'x'));
    // The cut comes first: what it leaves at the end is made safe too.
    const std::u16string dots = std::u16string(254, u'x') + u"..name";
    EXPECT_EQ(SafeFileName(dots), std::u16string(254, u'x') + u"_");
    // A device name that the cut leaves stays no device.
    EXPECT_EQ(SafeFileName(u"CON" + std::u16string(252, u' ')).size(), 255u);
    EXPECT_FALSE(IsReservedDeviceName(SafeFileName(u"CON" + std::u16string(252, u' '))));
}
