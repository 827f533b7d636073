// tests/platform/guid_text_test.cpp: GUIDs read from and written as registry key names, on
// Linux, where the type library names its ID in text.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "platform/linux/guid_text.h"
#include "support/wide_text.h"

namespace pixelfold {
namespace {

// Each case is parsed from UTF-16 text. Only a case marked true must produce a GUID, and that GUID
// is then checked against kNavigator both byte for byte and as text written back.
TEST(GuidTextTest, ReadsTheRegistryFormOnly) {
    constexpr GUID kNavigator = {
        0xE582AD87, 0xDE1A, 0x11D3, {0x90, 0xFA, 0x00, 0xC0, 0x4F, 0x56, 0xB3, 0xAF}};
    struct Case {
        const char16_t* text;
        bool read;
    };
    // Only the first text reads, and it has lower-case hex digits. The others have a G in one of
    // the last two places of the final group, a plus where a hyphen belongs, an 11-digit final
    // group, or parentheses instead of braces.
    for (const Case& c : {Case{u"{E582AD87-DE1A-11D3-90FA-00C04f56b3af}", true},
                          Case{u"{E582AD87-DE1A-11D3-90FA-00C04F56B3AG}", false},
                          Case{u"{E582AD87-DE1A-11D3-90FA-00C04F56B3G0}", false},
                          Case{u"{E582AD87-DE1A-11D3+90FA-00C04F56B3AF}", false},
                          Case{u"{E582AD87-DE1A-11D3-90FA-00C04F56B3A}", false},
                          Case{u"(E582AD87-DE1A-11D3-90FA-00C04F56B3AF)", false}}) {
        SCOPED_TRACE(test::Utf8FromWide(c.text));
        const std::optional<GUID> guid = GuidFromText(c.text);
        ASSERT_EQ(c.read, guid.has_value());
        if (guid) {
            EXPECT_EQ(0, std::memcmp(&kNavigator, &*guid, sizeof(GUID)));
            // The written form uses upper-case digits, so the lower-case input comes back matching
            // the GUID's bytes but not its own text.
            EXPECT_EQ(u"{E582AD87-DE1A-11D3-90FA-00C04F56B3AF}", GuidText(*guid));
        }
    }
}

}  // namespace
}  // namespace pixelfold
