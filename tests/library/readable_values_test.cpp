// tests/library/readable_values_test.cpp: every code of the enumerated names in words, and
// every unit, as the reference host prints them for people.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/pixelfold/readable_values.h"

namespace pixelfold::host {
namespace {

// Builds an integer Answer with only type and integer set, so ReadableValue sees just the code
// being tested.
Answer Integer(int value) {
    Answer a;
    a.type = Answer::Type::kInteger;
    a.integer = value;
    return a;
}

// Builds a real Answer. The number tests use it, and so does the check that coded names ignore
// non-integer answers.
Answer Real(double value) {
    Answer a;
    a.type = Answer::Type::kReal;
    a.real = value;
    return a;
}

// Takes the string by value and moves it in. A std::string built with an explicit length therefore
// keeps its embedded zero bytes on the way to ReadableValue.
Answer Text(std::string value) {
    Answer a;
    a.type = Answer::Type::kText;
    a.text = std::move(value);
    return a;
}

// ReadableValue gives an empty optional when it has no readable form for the name and value. This
// turns that case into the marker "(as it is)", so expected strings can list it beside real words.
std::string Shown(const char* name, const Answer& a) {
    return ReadableValue(name, a).value_or("(as it is)");
}

// Each name with a run of codes and their words, "|" between them; the last code of each run
// is one no standard lists.
struct CodesCase {
    // The property name as looked up. The lowercase thumbnail orientation case shows that a match
    // need not keep the name's usual capitals.
    const char* name;
    // Codes in the order their words appear in `words`.
    std::vector<int> codes;
    // The expected words for each code, joined with "|". A run's last entry, for a code no
    // standard lists, reads "reserved (n)".
    const char* words;
};

// Besides plain one-code lookups, the flash and NewSubfileType runs expect bit combinations joined
// into phrases. Flash 0x05 gives "fired, return light not detected", and NewSubfileType 5 gives
// "reduced-resolution version, transparency mask". ISO speed expects the marker because it has no
// words.
TEST(ReadableValuesTest, EveryCodeInWords) {
    const CodesCase cases[] = {
        {"PropertyTagOrientation",
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         "top-left (normal)|top-right (mirrored left to right)|bottom-right (rotated 180°)|"
         "bottom-left (mirrored top to bottom)|left-top (mirrored about the main diagonal)|"
         "right-top (rotate 90° clockwise to view)|right-bottom (mirrored about the other "
         "diagonal)|left-bottom (rotate 90° counter-clockwise to view)|reserved (9)"},
        {"propertytagthumbnailorientation", {6}, "right-top (rotate 90° clockwise to view)"},
        {"PropertyTagResolutionUnit",
         {1, 2, 3, 4},
         "no absolute unit|inch|centimetre|reserved (4)"},
        {"PropertyTagThumbnailResolutionUnit", {2}, "inch"},
        {"PropertyTagExifFocalResUnit", {3}, "centimetre"},
        {"PropertyTagCompression",
         {1, 2, 3, 4, 5, 6, 7, 32773, 8},
         "uncompressed|CCITT modified Huffman run-length|CCITT T.4 (Group 3 fax)|CCITT T.6 (Group "
         "4 fax)|LZW|JPEG|JPEG|PackBits|reserved (8)"},
        {"PropertyTagThumbnailCompression", {6}, "JPEG"},
        {"PropertyTagPhotometricInterp",
         {0, 1, 2, 3, 4, 5, 6, 8, 7},
         "white is zero|black is zero|RGB|palette colour|transparency mask|separated (CMYK)|YCbCr|"
         "CIE L*a*b*|reserved (7)"},
        {"PropertyTagThumbnailPhotometricInterp", {2}, "RGB"},
        {"PropertyTagPlanarConfig", {1, 2, 0}, "chunky|planar|reserved (0)"},
        {"PropertyTagThumbnailPlanarConfig", {1}, "chunky"},
        {"PropertyTagYCbCrPositioning", {1, 2, 3}, "centred|co-sited|reserved (3)"},
        {"PropertyTagThumbnailYCbCrPositioning", {2}, "co-sited"},
        {"PropertyTagExifExposureProg",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         "not defined|manual|normal program|aperture priority|shutter priority|creative program|"
         "action program|portrait mode|landscape mode|reserved (9)"},
        {"PropertyTagExifMeteringMode",
         {0, 1, 2, 3, 4, 5, 6, 255, 7},
         "unknown|average|centre-weighted average|spot|multi-spot|pattern|partial|other|"
         "reserved (7)"},
        {"PropertyTagExifLightSource",
         {0, 1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 255, 5},
         "unknown|daylight|fluorescent|tungsten (incandescent light)|flash|fine weather|cloudy "
         "weather|shade|daylight fluorescent|day white fluorescent|cool white fluorescent|white "
         "fluorescent|standard light A|standard light B|standard light C|D55|D65|D75|D50|ISO "
         "studio tungsten|other light source|reserved (5)"},
        {"PropertyTagExifColorSpace", {1, 65535, 2}, "sRGB|uncalibrated|reserved (2)"},
        {"PropertyTagExifSensingMethod",
         {1, 2, 3, 4, 5, 7, 8, 6},
         "not defined|one-chip colour area sensor|two-chip colour area sensor|three-chip colour "
         "area sensor|colour sequential area sensor|trilinear sensor|colour sequential linear "
         "sensor|reserved (6)"},
        {"PropertyTagExifFlash",
         {0x00, 0x01, 0x05, 0x07, 0x09, 0x0F, 0x10, 0x18, 0x19, 0x20, 0x41, 0x5F},
         "did not fire|fired|fired, return light not detected|fired, return light detected|fired, "
         "compulsory flash mode|fired, compulsory flash mode, return light detected|did not fire, "
         "flash suppressed|did not fire, auto mode|fired, auto mode|no flash function|fired, "
         "red-eye reduction|fired, auto mode, return light detected, red-eye reduction"},
        {"PropertyTagNewSubfileType",
         {0, 1, 2, 4, 5, 8},
         "full-resolution image|reduced-resolution version|one page of many|transparency mask|"
         "reduced-resolution version, transparency mask|reserved bits"},
        {"PropertyTagSubfileType",
         {1, 2, 3, 4},
         "full-resolution image|reduced-resolution image|one page of many|reserved (4)"},
        {"PropertyTagThreshHolding",
         {1, 2, 3},
         "no dithering or halftoning|ordered dither or halftone|error diffusion"},
        {"PropertyTagFillOrder", {1, 2}, "most significant bit first|least significant bit first"},
        {"PropertyTagGrayResponseUnit",
         {1, 2, 3, 4, 5},
         "tenths|hundredths|thousandths|ten-thousandths|hundred-thousandths"},
        {"PropertyTagPredictor", {1, 2}, "none|horizontal differencing"},
        {"PropertyTagInkSet", {1, 2}, "CMYK|not CMYK"},
        {"PropertyTagExtraSamples", {0, 1, 2}, "unspecified|associated alpha|unassociated alpha"},
        {"PropertyTagSampleFormat",
         {1, 2, 3, 4},
         "unsigned integer|signed integer|floating point|undefined"},
        {"PropertyTagJPEGProc", {1, 14}, "baseline sequential|lossless (Huffman)"},
        {"PropertyTagResolutionXUnit", {1, 2}, "pixels per inch|pixels per centimetre"},
        {"PropertyTagResolutionYUnit", {2}, "pixels per centimetre"},
        {"PropertyTagResolutionXLengthUnit",
         {1, 2, 3, 4, 5},
         "inches|centimetres|points|picas|columns"},
        {"PropertyTagResolutionYLengthUnit", {3}, "points"},
        {"PropertyTagHalftoneLPIUnit", {1, 2}, "lines per inch|lines per centimetre"},
        {"PropertyTagHalftoneShape",
         {0, 1, 2, 3, 4, 6, 5},
         "round|ellipse|line|square|cross|diamond|reserved (5)"},
        {"PropertyTagHalftoneScreen", {1, 2}, "the printer's default screens|other"},
        {"PropertyTagThumbnailFormat", {0, 1}, "raw RGB|JPEG"},
        {"PropertyTagSRGBRenderingIntent",
         {0, 1, 2, 3},
         "perceptual|relative colorimetric|saturation|absolute colorimetric"},
        {"PropertyTagPixelUnit", {0, 1}, "unknown|metre"},
        {"PropertyTagGpsAltitudeRef", {0, 1, 2}, "above sea level|below sea level|reserved (2)"},
        {"PropertyTagLoopCount", {0, 1, 3}, "for ever|1 time|3 times"},
        {"PropertyTagExifISOSpeed", {100}, "(as it is)"},
    };
    // Each name's whole run is compared as one string, so a failure prints every shown word for
    // that name at once.
    for (const CodesCase& c : cases) {
        std::string shown;
        for (const int code : c.codes) {
            // The separator goes before every code but the first. This keeps the join right only
            // while no code shows as an empty string, which holds for all the words listed here.
            if (!shown.empty()) shown += '|';
            // Each code is wrapped as an integer Answer. These names take integer codes, as the
            // Real(1) flash check at the end of the number test shows.
            shown += Shown(c.name, Integer(code));
        }
        EXPECT_EQ(c.words, shown) << c.name;
    }
}

// The one-letter GPS references, and text without its padding.
TEST(ReadableValuesTest, LettersAndText) {
    // Each case pairs a name with a text answer and the expected shown string. An unlisted letter
    // shows as its character code, so "X" gives "reserved (88)". Trailing spaces are dropped but
    // leading ones kept. All-space text becomes "", while text with nothing to trim, or empty
    // text, shows as it is.
    const struct {
        const char* name;
        const char* text;
        const char* shown;
    } cases[] = {
        {"PropertyTagGpsLatitudeRef", "N", "north"},
        {"PropertyTagGpsDestLatRef", "S", "south"},
        {"PropertyTagGpsLongitudeRef", "E", "east"},
        {"PropertyTagGpsDestLongRef", "W", "west"},
        {"PropertyTagGpsLatitudeRef", "X", "reserved (88)"},
        {"PropertyTagGpsGpsStatus", "A", "measurement in progress"},
        {"PropertyTagGpsGpsStatus", "V", "measurement interrupted"},
        {"PropertyTagGpsGpsMeasureMode", "3", "three-dimensional"},
        {"PropertyTagGpsGpsMeasureMode", "2", "two-dimensional"},
        {"PropertyTagGpsSpeedRef", "K", "km/h"},
        {"PropertyTagGpsSpeedRef", "M", "miles per hour"},
        {"PropertyTagGpsSpeedRef", "N", "knots"},
        {"PropertyTagGpsTrackRef", "T", "true direction"},
        {"PropertyTagGpsImgDirRef", "M", "magnetic direction"},
        {"PropertyTagGpsDestBearRef", "T", "true direction"},
        {"PropertyTagGpsDestDistRef", "K", "kilometres"},
        {"PropertyTagGpsDestDistRef", "M", "miles"},
        {"PropertyTagGpsDestDistRef", "N", "nautical miles"},
        {"PropertyTagEquipModel", "PENTAX K10D        ", "PENTAX K10D"},
        {"PropertyTagEquipMake", "  Maker  ", "  Maker"},
        {"PropertyTagArtist", "     ", ""},
        {"PropertyTagArtist", "Nobody", "(as it is)"},
        {"PropertyTagArtist", "", "(as it is)"},
    };
    // Each case wraps its text as a text Answer through Text and compares the shown string.
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, Shown(c.name, Text(c.text))) << c.name << " " << c.text;
    // The explicit length 9 keeps the trailing " \0\0" that a plain C string would end at the
    // first zero. The expected "PENTAX" shows that trailing zero bytes are trimmed along with the
    // space.
    EXPECT_EQ("PENTAX", Shown("PropertyTagEquipModel", Text(std::string("PENTAX \0\0", 9))));
}

// Seconds, APEX values, F-numbers and units.
TEST(ReadableValuesTest, NumbersWithTheirUnits) {
    // The expected strings follow APEX for shutter and aperture. Shutter 7.375 gives 2^-7.375 ≈
    // 1/166 s, and -1 gives 2 s. Aperture 5.625 gives 2^(5.625/2) ≈ 7.02, shown as f/7.0. Exposure
    // times that are whole fractions such as 0.00625 = 1/160 show as 1/n. Others show as decimals,
    // as with 10/13 → 0.77. Zero times and zero F-numbers are left as they are.
    const struct {
        const char* name;
        double value;
        const char* shown;
    } cases[] = {
        {"PropertyTagExifExposureTime", 0.00625, "1/160"},
        {"PropertyTagExifExposureTime", 10.0 / 1250, "1/125"},
        {"PropertyTagExifExposureTime", 1.0 / 3, "1/3"},
        {"PropertyTagExifExposureTime", 0.5, "1/2"},
        {"PropertyTagExifExposureTime", 0.4, "0.4"},
        {"PropertyTagExifExposureTime", 10.0 / 13, "0.77"},
        {"PropertyTagExifExposureTime", 2, "2"},
        {"PropertyTagExifExposureTime", 1.5, "1.5"},
        {"PropertyTagExifExposureTime", 0, "(as it is)"},
        {"PropertyTagExifShutterSpeed", 7.375, "1/166"},
        {"PropertyTagExifShutterSpeed", -1, "2"},
        {"PropertyTagExifAperture", 5.625, "f/7.0"},
        {"PropertyTagExifAperture", 3, "f/2.8"},
        {"PropertyTagExifMaxAperture", 4, "f/4.0"},
        {"PropertyTagExifFNumber", 2.8, "f/2.8"},
        {"PropertyTagExifFNumber", 0, "(as it is)"},
        {"PropertyTagExifFocalLength", 50, "50 mm"},
        {"PropertyTagExifFocalLength", 6.1, "6.1 mm"},
        {"PropertyTagExifSubjectDist", 3.2, "3.2 m"},
        {"PropertyTagGpsAltitude", 12, "12 m"},
        {"PropertyTagGpsTrack", 271.3, "271.3°"},
        {"PropertyTagGpsImgDir", 90, "90°"},
        {"PropertyTagGpsDestBear", 0.5, "0.5°"},
        {"PropertyTagExifExposureBias", 0.7, "+0.7 EV"},
        {"PropertyTagExifExposureBias", -1.0 / 3, "-0.33 EV"},
        {"PropertyTagExifExposureBias", 0, "0 EV"},
        {"PropertyTagFrameDelay", 10, "0.1 s"},
        {"PropertyTagXResolution", 72, "(as it is)"},
    };
    // Each value goes in as a real Answer, including whole numbers such as 2 and 50, so these
    // cases test only the real path.
    for (const auto& c : cases) {
        EXPECT_EQ(c.shown, Shown(c.name, Real(c.value))) << c.name << " " << c.value;
    }
    // The same delay as an integer shows the same "0.1 s" as the real 10, so the frame-delay unit
    // does not depend on the answer's type.
    EXPECT_EQ("0.1 s", Shown("PropertyTagFrameDelay", Integer(10)));
    // A coded name given a real answer, even 1.0, gets no words, so integer type is needed for the
    // code tables.
    EXPECT_EQ("(as it is)", Shown("PropertyTagExifFlash", Real(1)));  // not a whole number
}

}  // namespace
}  // namespace pixelfold::host
