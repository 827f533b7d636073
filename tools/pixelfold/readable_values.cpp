// tools/pixelfold/readable_values.cpp: the words and units of the TIFF, EXIF and GPS codes.
// Sources: TIFF Revision 6.0 (Aldus/Adobe, 1992), section 8 and the extensions it names;
// Exif 2.2 (JEITA CP-3451, 2002; CIPA DC-008 continues it), sections 4.6.4 to 4.6.6 and the
// APEX relations of its Annex C; and, for the tags only GDI+ defines, its property item
// descriptions. A code no source lists is shown as "reserved (n)".
#include "tools/pixelfold/readable_values.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>

namespace pixelfold::host {
namespace {

using Answer = pixelfold::Answer;

// One row of a lookup table: the number as the plug-in gives it, and the words shown for it. Words
// scans a table from the top and stops at the first match, so if a code were listed twice only its
// first words would show. Two codes may share words, as 6 and 7 do in kCompression.
struct Code {
    int code;
    const char* words;
};
using Codes = std::initializer_list<Code>;

// Orientation (TIFF 6.0 section 8; Exif 2.2 4.6.4 A): where the stored first row and column
// belong, and what turns the stored image upright.
const Codes kOrientation = {
    {1, "top-left (normal)"},
    {2, "top-right (mirrored left to right)"},
    {3, "bottom-right (rotated 180°)"},
    {4, "bottom-left (mirrored top to bottom)"},
    {5, "left-top (mirrored about the main diagonal)"},
    {6, "right-top (rotate 90° clockwise to view)"},
    {7, "right-bottom (mirrored about the other diagonal)"},
    {8, "left-bottom (rotate 90° counter-clockwise to view)"},
};
// ResolutionUnit (TIFF 6.0 section 8; Exif 2.2 4.6.4 A), FocalPlaneResolutionUnit (Exif 2.2
// 4.6.5 G) likewise.
const Codes kResolutionUnit = {{1, "no absolute unit"}, {2, "inch"}, {3, "centimetre"}};
// Compression (TIFF 6.0 sections 8 to 13 and 22; Exif 2.2 4.6.4 A).
const Codes kCompression = {
    {1, "uncompressed"},
    {2, "CCITT modified Huffman run-length"},
    {3, "CCITT T.4 (Group 3 fax)"},
    {4, "CCITT T.6 (Group 4 fax)"},
    {5, "LZW"},
    {6, "JPEG"},
    {7, "JPEG"},
    {32773, "PackBits"},
};
// PhotometricInterpretation (TIFF 6.0 sections 8, 16, 21 and 23).
const Codes kPhotometric = {
    {0, "white is zero"},     {1, "black is zero"},    {2, "RGB"},   {3, "palette colour"},
    {4, "transparency mask"}, {5, "separated (CMYK)"}, {6, "YCbCr"}, {8, "CIE L*a*b*"},
};
// PlanarConfiguration (TIFF 6.0 section 8).
const Codes kPlanar = {{1, "chunky"}, {2, "planar"}};
// YCbCrPositioning (TIFF 6.0 section 21; Exif 2.2 4.6.4 A).
const Codes kYCbCrPositioning = {{1, "centred"}, {2, "co-sited"}};
// ExposureProgram (Exif 2.2 4.6.5 G).
const Codes kExposureProgram = {
    {0, "not defined"},       {1, "manual"},           {2, "normal program"},
    {3, "aperture priority"}, {4, "shutter priority"}, {5, "creative program"},
    {6, "action program"},    {7, "portrait mode"},    {8, "landscape mode"},
};
// MeteringMode (Exif 2.2 4.6.5 G).
const Codes kMeteringMode = {
    {0, "unknown"}, {1, "average"},    {2, "centre-weighted average"},
    {3, "spot"},    {4, "multi-spot"}, {5, "pattern"},
    {6, "partial"}, {255, "other"},
};
// LightSource (Exif 2.2 4.6.5 G).
const Codes kLightSource = {
    {0, "unknown"},
    {1, "daylight"},
    {2, "fluorescent"},
    {3, "tungsten (incandescent light)"},
    {4, "flash"},
    {9, "fine weather"},
    {10, "cloudy weather"},
    {11, "shade"},
    {12, "daylight fluorescent"},
    {13, "day white fluorescent"},
    {14, "cool white fluorescent"},
    {15, "white fluorescent"},
    {17, "standard light A"},
    {18, "standard light B"},
    {19, "standard light C"},
    {20, "D55"},
    {21, "D65"},
    {22, "D75"},
    {23, "D50"},
    {24, "ISO studio tungsten"},
    {255, "other light source"},
};
// ColorSpace (Exif 2.2 4.6.5 B).
const Codes kColorSpace = {{1, "sRGB"}, {65535, "uncalibrated"}};
// SensingMethod (Exif 2.2 4.6.5 G).
const Codes kSensingMethod = {
    {1, "not defined"},
    {2, "one-chip colour area sensor"},
    {3, "two-chip colour area sensor"},
    {4, "three-chip colour area sensor"},
    {5, "colour sequential area sensor"},
    {7, "trilinear sensor"},
    {8, "colour sequential linear sensor"},
};
// SubfileType (TIFF 6.0 section 8).
const Codes kSubfileType = {
    {1, "full-resolution image"}, {2, "reduced-resolution image"}, {3, "one page of many"}};
// Threshholding (TIFF 6.0 section 8).
const Codes kThreshholding = {
    {1, "no dithering or halftoning"}, {2, "ordered dither or halftone"}, {3, "error diffusion"}};
// FillOrder (TIFF 6.0 section 8).
const Codes kFillOrder = {{1, "most significant bit first"}, {2, "least significant bit first"}};
// GrayResponseUnit (TIFF 6.0 section 8).
const Codes kGrayResponseUnit = {{1, "tenths"},
                                 {2, "hundredths"},
                                 {3, "thousandths"},
                                 {4, "ten-thousandths"},
                                 {5, "hundred-thousandths"}};
// Predictor (TIFF 6.0 section 14), InkSet (16), ExtraSamples (18), SampleFormat (19), JPEGProc
// (22).
const Codes kPredictor = {{1, "none"}, {2, "horizontal differencing"}};
// Tables as short as this still show any other code in the plain "reserved (n)" form, so 3 here
// reads "reserved (3)".
const Codes kInkSet = {{1, "CMYK"}, {2, "not CMYK"}};
const Codes kExtraSamples = {
    {0, "unspecified"}, {1, "associated alpha"}, {2, "unassociated alpha"}};
const Codes kSampleFormat = {
    {1, "unsigned integer"}, {2, "signed integer"}, {3, "floating point"}, {4, "undefined"}};
const Codes kJpegProc = {{1, "baseline sequential"}, {14, "lossless (Huffman)"}};
// The tags only GDI+ defines (its property item descriptions).
const Codes kResolutionPerUnit = {{1, "pixels per inch"}, {2, "pixels per centimetre"}};
// These words are shown for the code alone, with no value in front of them.
const Codes kLengthUnit = {
    {1, "inches"}, {2, "centimetres"}, {3, "points"}, {4, "picas"}, {5, "columns"}};
const Codes kLinesPerUnit = {{1, "lines per inch"}, {2, "lines per centimetre"}};
// Code 5 is absent, so a shape of 5 falls through Words to "reserved (5)".
const Codes kHalftoneShape = {{0, "round"},  {1, "ellipse"}, {2, "line"},
                              {3, "square"}, {4, "cross"},   {6, "diamond"}};
const Codes kHalftoneScreen = {{1, "the printer's default screens"}, {2, "other"}};
const Codes kThumbnailFormat = {{0, "raw RGB"}, {1, "JPEG"}};
const Codes kRenderingIntent = {{0, "perceptual"},
                                {1, "relative colorimetric"},
                                {2, "saturation"},
                                {3, "absolute colorimetric"}};
// Only 0 and 1 are known; 2 reads "reserved (2)".
const Codes kPixelUnit = {{0, "unknown"}, {1, "metre"}};
// GPSAltitudeRef, a number unlike the other references (Exif 2.2 4.6.6).
const Codes kAltitudeRef = {{0, "above sea level"}, {1, "below sea level"}};
// The GPS references, one letter each (Exif 2.2 4.6.6, Table 12).
const Codes kLatitudeRef = {{'N', "north"}, {'S', "south"}};
// Letter codes are character values, matched against the first byte of a text answer. Lower case
// does not match: "e" is 101 and shows "reserved (101)".
const Codes kLongitudeRef = {{'E', "east"}, {'W', "west"}};
const Codes kGpsStatus = {{'A', "measurement in progress"}, {'V', "measurement interrupted"}};
const Codes kMeasureMode = {{'2', "two-dimensional"}, {'3', "three-dimensional"}};
// 'M' means miles per hour here but magnetic direction in kDirectionRef, and 'N' means knots here
// but north in kLatitudeRef. Each reading in kReadings points at its own table, so the same letter
// never reaches the wrong table.
const Codes kSpeedRef = {{'K', "km/h"}, {'M', "miles per hour"}, {'N', "knots"}};
const Codes kDirectionRef = {{'T', "true direction"}, {'M', "magnetic direction"}};
const Codes kDistanceRef = {{'K', "kilometres"}, {'M', "miles"}, {'N', "nautical miles"}};

// Searches the codes in order. A miss prints the code in decimal, so orientation 9 shows "reserved
// (9)" and the letter 'X' shows "reserved (88)".
std::string Words(const Codes& codes, long long code) {
    for (const Code& c : codes) {
        if (c.code == code) return c.words;
    }
    std::string out = "reserved (";
    out += std::to_string(code);
    return out + ")";
}

// A number with at most `decimals` decimals, trailing zeros dropped: 2.80 -> "2.8", 50 -> "50".
std::string Decimal(double value, int decimals) {
    // snprintf writes at most 63 characters and always ends the text with a NUL.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out = text;
    // Zeros are trimmed only after a decimal point, so "50" keeps its zero. With 0 decimals "%.*f"
    // prints no point at all. Decimal(3.0, 2) gives "3.00", then "3.", then "3".
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0')
            out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    // A small negative such as -0.001 at 2 decimals prints "-0.00", which trims to "-0" and is
    // shown as "0".
    return out == "-0" ? "0" : out;
}

// Seconds as a fraction of a second below one ("1/160"), else as a decimal ("0.4", "2").
std::string Exposure(double seconds) {
    // Zero, negatives and NaN fail the first test (NaN > 0 is false), and infinity fails the
    // second. An empty result makes ReadableValue answer nullopt.
    if (!(seconds > 0) || !std::isfinite(seconds)) return {};
    const double inverse = 1.0 / seconds;
    const double whole = std::round(inverse);
    // Below a quarter second the fraction is always used, with the inverse rounded: 0.00625 s
    // gives 160, so "1/160", and 0.003 s gives "1/333". From 0.25 to 1 the fraction is used only
    // when the inverse is whole within 1e-6: 0.5 gives "1/2", but 0.4 (inverse 2.5) goes on as a
    // decimal.
    if (seconds < 0.25 || (seconds < 1 && std::fabs(inverse - whole) < 1e-6)) {
        std::string out = "1/";
        return out += Decimal(whole, 0);
    }
    // Below one second two decimals are used, so 0.4 prints "0.40" and shows "0.4". From one
    // second up one decimal is used, so 2.0 shows "2" and 1.3 shows "1.3".
    return Decimal(seconds, seconds < 1 ? 2 : 1);
}

// An F-number as "f/2.8".
std::string FNumber(double n) {
    // Unlike Decimal, the one decimal is always kept: 2 shows "f/2.0". Values that are not
    // positive and finite give empty.
    if (!(n > 0) || !std::isfinite(n)) return {};
    char text[64];
    std::snprintf(text, sizeof text, "f/%.1f", n);
    return text;
}

// Negative values pass, so an altitude of -3.5 shows "-3.5 m". The unit is appended as given, so
// it carries its own leading space where one is wanted ("°" has none).
std::string WithUnit(double value, int decimals, const char* unit) {
    if (!std::isfinite(value)) return {};
    return Decimal(value, decimals) + unit;
}

// Flash (Exif 2.2 4.6.5 G) is a bit field: fired, return light, mode, function, red-eye.
std::string Flash(long long value) {
    // Bit 0x20 outranks every other bit: when it is set, nothing else is reported.
    if (value & 0x20) return "no flash function";
    std::string out = value & 0x01 ? "fired" : "did not fire";
    constexpr const char* kModes[] = {nullptr, "compulsory flash mode", "flash suppressed",
                                      "auto mode"};
    constexpr const char* kReturn[] = {nullptr, "return status reserved",
                                       "return light not detected", "return light detected"};
    // The mode is bits 3–4 and the return status is bits 1–2. A field of 0 adds nothing because
    // its entry is null. The mode is always written before the return status. For example, 0x19
    // gives "fired, auto mode", and 0x0F gives "fired, compulsory flash mode, return light
    // detected".
    if (const char* mode = kModes[(value >> 3) & 3]) out += std::string(", ") + mode;
    if (const char* light = kReturn[(value >> 1) & 3]) out += std::string(", ") + light;
    if (value & 0x40) out += ", red-eye reduction";
    return out;
}

// NewSubfileType (TIFF 6.0 section 8) is a set of flags.
std::string SubfileFlags(long long value) {
    // Only 0 means the plain full-resolution image. Otherwise the flags are listed lowest bit
    // first, joined by ", ", and any higher bit adds "reserved bits" once. For example, 5 gives
    // "reduced-resolution version, transparency mask" and 9 gives "reduced-resolution version,
    // reserved bits".
    if (value == 0) return "full-resolution image";
    std::string out;
    const auto add = [&out](const char* words) {
        out += (out.empty() ? "" : ", ") + std::string(words);
    };
    if (value & 1) add("reduced-resolution version");
    if (value & 2) add("one page of many");
    if (value & 4) add("transparency mask");
    if (value & ~7LL) add("reserved bits");
    return out;
}

// The answer as a whole number, if it is one.
bool WholeNumber(const Answer& a, long long& value) {
    // Only integer answers count. A code that arrives as a real therefore shows nothing readable.
    if (a.type == Answer::Type::kInteger) {
        value = a.integer;
        return true;
    }
    return false;
}

// A one-letter GPS reference: its letter.
bool Letter(const Answer& a, long long& value) {
    // Only the first byte is read, so "North" gives 'N' and then "north". Going through unsigned
    // char keeps bytes above 127 at 128–255 rather than negative.
    if (a.type != Answer::Type::kText || a.text.empty()) return false;
    value = static_cast<unsigned char>(a.text[0]);
    return true;
}

// kCodes, kLetter, kFlash, kSubfile and kLoopCount need a whole number or a letter. Every other
// form accepts an integer or a real.
enum class Form {
    kCodes,     // a whole number in words
    kLetter,    // a one-letter reference in words
    kFlash,     // the flash bits
    kSubfile,   // NewSubfileType's flags
    kExposure,  // seconds
    kShutter,   // APEX time value
    kAperture,  // APEX aperture value
    kFNumber,   // an F-number
    kMillimetres,
    kMetres,
    kDegrees,
    kEv,          // exposure bias
    kHundredths,  // GIF frame delay, in hundredths of a second
    kLoopCount,   // 0 for ever
};

// `codes` is set only for kCodes and kLetter. Read follows the pointer only for those two forms,
// and the other rows leave it null.
struct Reading {
    const char* name;  // the plug-in's name
    Form form;
    const Codes* codes;
};

// Looked up by name from the top with SameName, and the first match decides. Main-image and
// thumbnail names share one table.
const Reading kReadings[] = {
    {"PropertyTagOrientation", Form::kCodes, &kOrientation},
    {"PropertyTagThumbnailOrientation", Form::kCodes, &kOrientation},
    {"PropertyTagResolutionUnit", Form::kCodes, &kResolutionUnit},
    {"PropertyTagThumbnailResolutionUnit", Form::kCodes, &kResolutionUnit},
    {"PropertyTagExifFocalResUnit", Form::kCodes, &kResolutionUnit},
    {"PropertyTagCompression", Form::kCodes, &kCompression},
    {"PropertyTagThumbnailCompression", Form::kCodes, &kCompression},
    {"PropertyTagPhotometricInterp", Form::kCodes, &kPhotometric},
    {"PropertyTagThumbnailPhotometricInterp", Form::kCodes, &kPhotometric},
    {"PropertyTagPlanarConfig", Form::kCodes, &kPlanar},
    {"PropertyTagThumbnailPlanarConfig", Form::kCodes, &kPlanar},
    {"PropertyTagYCbCrPositioning", Form::kCodes, &kYCbCrPositioning},
    {"PropertyTagThumbnailYCbCrPositioning", Form::kCodes, &kYCbCrPositioning},
    {"PropertyTagExifExposureProg", Form::kCodes, &kExposureProgram},
    {"PropertyTagExifMeteringMode", Form::kCodes, &kMeteringMode},
    {"PropertyTagExifLightSource", Form::kCodes, &kLightSource},
    {"PropertyTagExifColorSpace", Form::kCodes, &kColorSpace},
    {"PropertyTagExifSensingMethod", Form::kCodes, &kSensingMethod},
    {"PropertyTagSubfileType", Form::kCodes, &kSubfileType},
    {"PropertyTagThreshHolding", Form::kCodes, &kThreshholding},
    {"PropertyTagFillOrder", Form::kCodes, &kFillOrder},
    {"PropertyTagGrayResponseUnit", Form::kCodes, &kGrayResponseUnit},
    {"PropertyTagPredictor", Form::kCodes, &kPredictor},
    {"PropertyTagInkSet", Form::kCodes, &kInkSet},
    {"PropertyTagExtraSamples", Form::kCodes, &kExtraSamples},
    {"PropertyTagSampleFormat", Form::kCodes, &kSampleFormat},
    {"PropertyTagJPEGProc", Form::kCodes, &kJpegProc},
    {"PropertyTagResolutionXUnit", Form::kCodes, &kResolutionPerUnit},
    {"PropertyTagResolutionYUnit", Form::kCodes, &kResolutionPerUnit},
    {"PropertyTagResolutionXLengthUnit", Form::kCodes, &kLengthUnit},
    {"PropertyTagResolutionYLengthUnit", Form::kCodes, &kLengthUnit},
    {"PropertyTagHalftoneLPIUnit", Form::kCodes, &kLinesPerUnit},
    {"PropertyTagHalftoneShape", Form::kCodes, &kHalftoneShape},
    {"PropertyTagHalftoneScreen", Form::kCodes, &kHalftoneScreen},
    {"PropertyTagThumbnailFormat", Form::kCodes, &kThumbnailFormat},
    {"PropertyTagSRGBRenderingIntent", Form::kCodes, &kRenderingIntent},
    {"PropertyTagPixelUnit", Form::kCodes, &kPixelUnit},
    {"PropertyTagGpsAltitudeRef", Form::kCodes, &kAltitudeRef},
    {"PropertyTagGpsLatitudeRef", Form::kLetter, &kLatitudeRef},
    {"PropertyTagGpsDestLatRef", Form::kLetter, &kLatitudeRef},
    {"PropertyTagGpsLongitudeRef", Form::kLetter, &kLongitudeRef},
    {"PropertyTagGpsDestLongRef", Form::kLetter, &kLongitudeRef},
    {"PropertyTagGpsGpsStatus", Form::kLetter, &kGpsStatus},
    {"PropertyTagGpsGpsMeasureMode", Form::kLetter, &kMeasureMode},
    {"PropertyTagGpsSpeedRef", Form::kLetter, &kSpeedRef},
    {"PropertyTagGpsTrackRef", Form::kLetter, &kDirectionRef},
    {"PropertyTagGpsImgDirRef", Form::kLetter, &kDirectionRef},
    {"PropertyTagGpsDestBearRef", Form::kLetter, &kDirectionRef},
    {"PropertyTagGpsDestDistRef", Form::kLetter, &kDistanceRef},
    {"PropertyTagExifFlash", Form::kFlash, nullptr},
    {"PropertyTagNewSubfileType", Form::kSubfile, nullptr},
    {"PropertyTagExifExposureTime", Form::kExposure, nullptr},
    {"PropertyTagExifShutterSpeed", Form::kShutter, nullptr},
    {"PropertyTagExifAperture", Form::kAperture, nullptr},
    {"PropertyTagExifMaxAperture", Form::kAperture, nullptr},
    {"PropertyTagExifFNumber", Form::kFNumber, nullptr},
    {"PropertyTagExifFocalLength", Form::kMillimetres, nullptr},
    {"PropertyTagExifSubjectDist", Form::kMetres, nullptr},
    {"PropertyTagGpsAltitude", Form::kMetres, nullptr},
    {"PropertyTagGpsTrack", Form::kDegrees, nullptr},
    {"PropertyTagGpsImgDir", Form::kDegrees, nullptr},
    {"PropertyTagGpsDestBear", Form::kDegrees, nullptr},
    {"PropertyTagExifExposureBias", Form::kEv, nullptr},
    {"PropertyTagFrameDelay", Form::kHundredths, nullptr},
    {"PropertyTagLoopCount", Form::kLoopCount, nullptr},
};

// Names are compared as the plug-in compares them: the case of A to Z aside.
bool SameName(std::string_view a, std::string_view b) {
    // Only ASCII A to Z are folded; every other byte must match exactly. Names of different
    // lengths never match.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// An integer answer is accepted and widened to double.
bool Number(const Answer& a, double& value) {
    if (a.type == Answer::Type::kReal)
        value = a.real;
    else if (a.type == Answer::Type::kInteger)
        value = a.integer;
    else
        return false;
    return true;
}

// Read works in two passes. The first switch handles forms that need a whole number or a letter;
// every other form falls out of it to the numeric conversion below. An empty result means "no
// readable form".
std::string Read(const Reading& r, const Answer& a) {
    long long code = 0;
    double value = 0;
    switch (r.form) {
        case Form::kCodes:
            return WholeNumber(a, code) ? Words(*r.codes, code) : std::string();
        case Form::kLetter:
            return Letter(a, code) ? Words(*r.codes, code) : std::string();
        case Form::kFlash:
            return WholeNumber(a, code) ? Flash(code) : std::string();
        case Form::kSubfile:
            return WholeNumber(a, code) ? SubfileFlags(code) : std::string();
        case Form::kLoopCount:
            if (!WholeNumber(a, code)) return {};
            // For example, 0 gives "for ever", 1 gives "1 time", 3 gives "3 times", and -2 gives
            // "-2 times".
            return code == 0 ? "for ever" : std::to_string(code) + (code == 1 ? " time" : " times");
        default:
            break;
    }
    if (!Number(a, value)) return {};
    switch (r.form) {
        case Form::kExposure:
            return Exposure(value);
        case Form::kShutter:
            // An APEX time value v stands for 2^-v seconds: 7.32 gives about 0.00625 s, shown as
            // "1/160".
            return Exposure(std::exp2(-value));
        case Form::kAperture:
            // An APEX aperture value v stands for the F-number 2^(v/2): 3 gives about 2.83, shown
            // as "f/2.8".
            return FNumber(std::exp2(value / 2));
        case Form::kFNumber:
            return FNumber(value);
        case Form::kMillimetres:
            return WithUnit(value, 1, " mm");
        case Form::kMetres:
            return WithUnit(value, 2, " m");
        case Form::kDegrees:
            return WithUnit(value, 2, "°");
        case Form::kEv:
            if (!std::isfinite(value)) return {};
            // Positive values get an explicit "+"; zero and negatives do not. For example, 0.667
            // gives "+0.67 EV" and -0.333 gives "-0.33 EV".
            return std::string(value > 0 ? "+" : "").append(Decimal(value, 2)).append(" EV");
        case Form::kHundredths:
            // For example, 10 hundredths gives "0.1 s" and 250 gives "2.5 s".
            return WithUnit(value / 100, 2, " s");
        default:
            return {};
    }
}

}  // namespace

// For a listed name, the result is the converted text, or nullopt when the answer's type does not
// fit or its value cannot be shown. The search stops at the first matching row either way. For any
// other name, only text answers are considered, and only when padding can be stripped.
std::optional<std::string> ReadableValue(std::string_view name, const Answer& answer) {
    for (const Reading& r : kReadings) {
        if (!SameName(name, r.name)) continue;
        std::string text = Read(r, answer);
        if (text.empty()) return std::nullopt;
        return text;
    }
    // Unlisted names with number answers have no readable form.
    if (answer.type != Answer::Type::kText) return std::nullopt;
    // Text padded to a fixed width with blanks (camera models) or NULs, without the padding.
    const std::size_t end = answer.text.find_last_not_of(std::string(" \0", 2));
    // If the last character is neither a blank nor a NUL, the text would be unchanged, so nullopt
    // is returned. Empty text lands here too: npos + 1 wraps to 0, which equals the size.
    if (end + 1 == answer.text.size()) return std::nullopt;
    // For example, "Model\0\0\0" gives "Model". Text made only of padding finds npos and gives an
    // empty string.
    return answer.text.substr(0, end == std::string::npos ? 0 : end + 1);
}

}  // namespace pixelfold::host
