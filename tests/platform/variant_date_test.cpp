// tests/platform/variant_date_test.cpp: the conversions between calendar fields, OLE
// Automation dates and date text. The same cases run against Windows (Wine) and the stand-ins.
#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "platform/unique.h"
#include "platform/wide_string.h"
#include "support/com.h"
#include "support/ole_date.h"
#include "support/param_name.h"

namespace pixelfold::test {
namespace {

// A DATE counts days, so one second is 1/86400. Comparisons allow 1/100 of that, which is 10 ms.
constexpr double kSecond = 1.0 / 86400.0;

// The fields not passed in, including milliseconds and weekday, stay zero. Casting to WORD wraps
// negatives, so -24 is stored as 65512.
SYSTEMTIME Fields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    return t;
}

struct ToDateCase {
    std::string name;
    SYSTEMTIME fields;
    // A value here means the conversion must succeed and give that date.
    std::optional<double> expected;  // nothing: refused
};

class SystemTimeToVariantTimeTest : public testing::TestWithParam<ToDateCase> {};

TEST_P(SystemTimeToVariantTimeTest, ConvertsOrRefuses) {
    const ToDateCase& c = GetParam();
    SYSTEMTIME fields = c.fields;
    // The preset is a value no case expects, so a success that never writes date fails the
    // comparison.
    double date = -12345.0;
    const INT ok = SystemTimeToVariantTime(&fields, &date);
    // Only whether the result is zero counts, not its exact value.
    ASSERT_EQ(c.expected.has_value(), ok != 0);
    if (c.expected) {
        EXPECT_NEAR(*c.expected, date, kSecond / 100);
    }
}

// Day 0 is 30 December 1899. On negative days the time counts away from zero: 29 December at 06:00
// is -1 - 0.25 = -1.25, not -0.75. 1 January 100 is -657434, and its last second is 86399/86400
// further down. Days up to 31 carry into the next month even where the month is shorter: 31 April
// gives 1 May. Hour 24 and second or minute 60 carry too. Day 0 and month 0 step back. Years 0 to
// 49 become 2000 to 2049, and 50 to 99 become 1950 to 1999. Month 13, day 32, year 10000 and
// 0xFFFF are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemTimeToVariantTimeTest,
    testing::Values(
        ToDateCase{"DayTime", Fields(2021, 7, 14, 9, 5, 33), OleDate(2021, 7, 14, 9, 5, 33)},
        ToDateCase{"DayZero", Fields(1899, 12, 30), 0.0},
        ToDateCase{"BeforeDayZeroTimeCountsAway", Fields(1899, 12, 29, 6), -1.25},
        ToDateCase{"FirstDay", Fields(100, 1, 1), -657434.0},
        ToDateCase{"FirstDayAtNoon", Fields(100, 1, 1, 12), -657434.5},
        ToDateCase{"FirstDayLastSecond", Fields(100, 1, 1, 23, 59, 59),
                   -657434.0 - 86399 * kSecond},
        ToDateCase{"LastSecond", Fields(9999, 12, 31, 23, 59, 59),
                   OleDate(9999, 12, 31, 23, 59, 59)},
        ToDateCase{"LeapDay", Fields(2020, 2, 29, 10), OleDate(2020, 2, 29, 10)},
        ToDateCase{"FourthYearOfAnEra", Fields(2003, 6, 15), OleDate(2003, 6, 15)},
        ToDateCase{"NoLeapDayCarries", Fields(2021, 2, 29, 10), OleDate(2021, 3, 1, 10)},
        ToDateCase{"April31Carries", Fields(2021, 4, 31), OleDate(2021, 5, 1)},
        ToDateCase{"Hour24Carries", Fields(2021, 7, 14, 24), OleDate(2021, 7, 15)},
        ToDateCase{"Second60Carries", Fields(2021, 7, 14, 9, 5, 60), OleDate(2021, 7, 14, 9, 6)},
        ToDateCase{"Minute60Carries", Fields(2021, 12, 31, 23, 60), OleDate(2022, 1, 1)},
        ToDateCase{"Day0IsLastOfMonthBefore", Fields(2021, 3, 0), OleDate(2021, 2, 28)},
        ToDateCase{"Month0IsDecemberBefore", Fields(2021, 0, 10), OleDate(2020, 12, 10)},
        ToDateCase{"Year0Is2000", Fields(0, 1, 1), OleDate(2000, 1, 1)},
        ToDateCase{"Year49Is2049", Fields(49, 6, 1), OleDate(2049, 6, 1)},
        ToDateCase{"Year50Is1950", Fields(50, 6, 1), OleDate(1950, 6, 1)},
        ToDateCase{"Year99Is1999", Fields(99, 6, 1), OleDate(1999, 6, 1)},
        ToDateCase{"Month13", Fields(2021, 13, 1), std::nullopt},
        ToDateCase{"Day32", Fields(2021, 1, 32), std::nullopt},
        ToDateCase{"Year10000", Fields(10000, 1, 1), std::nullopt},
        ToDateCase{"YearAbove32767", Fields(0xFFFF, 1, 1), std::nullopt}),
    ParamName());

#if !defined(_WIN32)
// Fields read as signed numbers carry into the days around them: hour -24 is the day before's
// midnight. Those that carry past 31 December 9999 are refused, as fields that name a later
// day are. (Wine's conversion reads the fields unsigned, and gives 1 January 10000.)
TEST(SystemTimeToVariantTimeRangeTest, FieldsCarryIntoTheDaysAroundThem) {
    // Fields stores -24 as 65512, and the conversion must read it back as -24, giving 13 July at
    // midnight.
    SYSTEMTIME fields = Fields(2021, 7, 14, -24);
    DATE date = 0.0;
    EXPECT_EQ(1, SystemTimeToVariantTime(&fields, &date));
    EXPECT_EQ(OleDate(2021, 7, 13), date);
    fields = Fields(1899, 12, 31, -24);  // into day 0 from the day after it
    EXPECT_EQ(1, SystemTimeToVariantTime(&fields, &date));
    EXPECT_EQ(0.0, date);
    // Hour 24 on the last day would reach 1 January 10000, past the range.
    fields = Fields(9999, 12, 31, 24);
    EXPECT_EQ(0, SystemTimeToVariantTime(&fields, &date));
}
#endif

struct FromDateCase {
    std::string name;
    double date;
    std::optional<SYSTEMTIME> expected;  // nothing: refused
    // A value of 0 is Sunday, which is also the value left in cases that are refused and never
    // compare it.
    int dayOfWeek = 0;                   // -1: not compared
};

class VariantTimeToSystemTimeTest : public testing::TestWithParam<FromDateCase> {};

TEST_P(VariantTimeToSystemTimeTest, ConvertsOrRefuses) {
    const FromDateCase& c = GetParam();
    // t starts zeroed, so any field the conversion fails to set shows up as 0.
    SYSTEMTIME t{};
    const INT ok = VariantTimeToSystemTime(c.date, &t);
    ASSERT_EQ(c.expected.has_value(), ok != 0);
    if (!c.expected) return;
    const SYSTEMTIME& e = *c.expected;
    EXPECT_EQ(e.wYear, t.wYear);
    EXPECT_EQ(e.wMonth, t.wMonth);
    EXPECT_EQ(e.wDay, t.wDay);
    EXPECT_EQ(e.wHour, t.wHour);
    EXPECT_EQ(e.wMinute, t.wMinute);
    EXPECT_EQ(e.wSecond, t.wSecond);
    // Dates are rounded to whole seconds, so milliseconds are always 0.
    EXPECT_EQ(0, t.wMilliseconds);
    if (c.dayOfWeek >= 0) {
        EXPECT_EQ(c.dayOfWeek, t.wDayOfWeek);
    }
}

// This is a namespace-scope constant that the rounding cases below build on.
const double kNoon = OleDate(2021, 7, 14, 12);

// The last day of every month of 2021 and of three Februaries, as serials counted independently:
// each turns into that day, and the serial after it into the first of the next month.
TEST(VariantTimeToSystemTimeTest, EveryMonthEndsOnItsLastDay) {
    struct MonthEnd {
        double serial;
        WORD year, month, day;
    };
    // Serial 60 is 28 February 1900, which shows that 1900 has no 29 February: day 2 is 1 January,
    // day 33 is 1 February, and day 61 is 1 March. 2000 is a leap year, since it is divisible by
    // 400, so 36585 is 29 February.
    constexpr MonthEnd kEnds[] = {
        {44227, 2021, 1, 31}, {44255, 2021, 2, 28},  {44286, 2021, 3, 31},  {44316, 2021, 4, 30},
        {44347, 2021, 5, 31}, {44377, 2021, 6, 30},  {44408, 2021, 7, 31},  {44439, 2021, 8, 31},
        {44469, 2021, 9, 30}, {44500, 2021, 10, 31}, {44530, 2021, 11, 30}, {44561, 2021, 12, 31},
        {43890, 2020, 2, 29}, {60, 1900, 2, 28},     {36585, 2000, 2, 29}};
    for (const MonthEnd& e : kEnds) {
        SYSTEMTIME last{}, next{};
        ASSERT_NE(0, VariantTimeToSystemTime(e.serial, &last));
        ASSERT_NE(0, VariantTimeToSystemTime(e.serial + 1, &next));
        EXPECT_EQ((std::array<WORD, 3>{e.year, e.month, e.day}),
                  (std::array<WORD, 3>{last.wYear, last.wMonth, last.wDay}));
        EXPECT_EQ(1, next.wDay) << e.serial;
        // The modulo wraps December: 12 % 12 + 1 = 1. The next year is not checked.
        EXPECT_EQ(e.month % 12 + 1, next.wMonth) << e.serial;
    }
}

// Weekdays count from Sunday as 0, so day 0 is 6, a Saturday, and 14 July 2021 is 3. Fractions of
// a second round to the nearest second: 0.4 drops and 0.6 adds one. 86399.7 seconds rounds to
// 86400, which is the next midnight. -657435 and 2958466 fall one day outside 1 January 100 and 31
// December 9999.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariantTimeToSystemTimeTest,
    testing::Values(
        FromDateCase{"DayTime", OleDate(2021, 7, 14, 9, 5, 33), Fields(2021, 7, 14, 9, 5, 33), 3},
        FromDateCase{"DayZero", 0.0, Fields(1899, 12, 30), 6},
        FromDateCase{"BeforeDayZero", -1.25, Fields(1899, 12, 29, 6), 5},
        FromDateCase{"FirstDay", -657434.0, Fields(100, 1, 1), 5},
        FromDateCase{"FirstDayAtNoon", -657434.5, Fields(100, 1, 1, 12), 5},
        FromDateCase{"LastSecond", OleDate(9999, 12, 31, 23, 59, 59),
                     Fields(9999, 12, 31, 23, 59, 59), 5},
        FromDateCase{"RoundsDown", kNoon + 0.4 * kSecond, Fields(2021, 7, 14, 12), 3},
        FromDateCase{"RoundsUp", kNoon + 0.6 * kSecond, Fields(2021, 7, 14, 12, 0, 1), 3},
        FromDateCase{"RoundsIntoNextDay", OleDate(2021, 7, 14) + 86399.7 * kSecond,
                     Fields(2021, 7, 15), -1},  // Wine gives the weekday before rounding
        FromDateCase{"DayBeforeFirst", -657435.0, std::nullopt},
        FromDateCase{"DayAfterLast", 2958466.0, std::nullopt}),
    ParamName());

struct ChangeTypeCase {
    std::string name;
    VARTYPE type;
    // For VT_BOOL this is the raw VARIANT_BOOL, so -1 is true.
    double number;     // for numeric types
    const char* text;  // for VT_BSTR (ASCII)
    HRESULT expectedResult;
    // This is compared only when the expected result is a success.
    double expectedDate;
};

class VariantChangeTypeToDateTest : public testing::TestWithParam<ChangeTypeCase> {};

TEST_P(VariantChangeTypeToDateTest, ConvertsOrRefuses) {
    const ChangeTypeCase& c = GetParam();
    UniqueVariant source;
    source->vt = c.type;
    // vt is set first, and then the member for that type is filled in. VT_EMPTY and VT_NULL take
    // the default branch and hold no data.
    switch (c.type) {
        case VT_I4:
            source->lVal = static_cast<LONG>(c.number);
            break;
        case VT_R8:
            source->dblVal = c.number;
            break;
        case VT_BOOL:
            // -1 as a VARIANT_BOOL converts to the date -1.0, which is 29 December 1899.
            source->boolVal = static_cast<VARIANT_BOOL>(c.number);
            break;
        case VT_BSTR: {
            const std::string ascii = c.text;
            const WideString text(ascii.begin(), ascii.end());
            // The length is explicit, so the "" case becomes a zero-length string.
            source->bstrVal = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
            break;
        }
        default:
            break;
    }
    UniqueVariant converted;
    ASSERT_EQ(c.expectedResult, VariantChangeType(converted.get(), source.get(), 0, VT_DATE));
    // A failed conversion must leave the destination VT_EMPTY.
    if (FAILED(c.expectedResult)) {
        EXPECT_EQ(VT_EMPTY, converted->vt);
        return;
    }
    EXPECT_EQ(VT_DATE, converted->vt);
    EXPECT_NEAR(c.expectedDate, converted->date, kSecond / 100);
}

// VT_EMPTY converts to day 0, but VT_NULL is a type mismatch. The range matches the other
// conversions: -657434 is accepted, while -657435, 2958466 and the integer 3000000 overflow.
INSTANTIATE_TEST_SUITE_P(
    Numbers, VariantChangeTypeToDateTest,
    testing::Values(
        ChangeTypeCase{"Empty", VT_EMPTY, 0, nullptr, S_OK, 0.0},
        ChangeTypeCase{"Null", VT_NULL, 0, nullptr, DISP_E_TYPEMISMATCH, 0.0},
        ChangeTypeCase{"I4", VT_I4, 44391, nullptr, S_OK, 44391.0},
        ChangeTypeCase{"R8", VT_R8, 44391.25, nullptr, S_OK, 44391.25},
        ChangeTypeCase{"BoolTrue", VT_BOOL, -1, nullptr, S_OK, -1.0},
        ChangeTypeCase{"FirstDay", VT_R8, -657434.0, nullptr, S_OK, -657434.0},
        ChangeTypeCase{"BeforeFirstDay", VT_R8, -657435.0, nullptr, DISP_E_OVERFLOW, 0.0},
        ChangeTypeCase{"AfterLastDay", VT_R8, 2958466.0, nullptr, DISP_E_OVERFLOW, 0.0},
        ChangeTypeCase{"I4AfterLastDay", VT_I4, 3000000, nullptr, DISP_E_OVERFLOW, 0.0}),
    ParamName());

// A text case expected to succeed with the given date.
ChangeTypeCase Text(std::string name, const char* text, double expected) {
    return {std::move(name), VT_BSTR, 0, text, S_OK, expected};
}
// A text case expected to fail as a type mismatch.
ChangeTypeCase BadText(std::string name, const char* text) {
    return {std::move(name), VT_BSTR, 0, text, DISP_E_TYPEMISMATCH, 0.0};
}
// The year a date without one falls in: the current year, in local time.
int ThisYear() {
    const std::time_t now = std::time(nullptr);
    // tm_year counts years since 1900, so 121 gives 2021.
    return std::localtime(&now)->tm_year + 1900;
}

// A first number over 12 is taken as the day, so 14/7 is 14 July, while 13/13 has no field that
// can be the month. A month and year give the month's first day. A month and day give the current
// year. A time alone falls on day 0. "13:00 PM" stays at 13:00 and "12:00 AM" is midnight.
// Two-digit years follow the 49/50 split, and "0099" is still read as 1999. 2/29/1900 is refused
// because 1900 is not a leap year. Dots, colons in the date, a T separator, hour 24 and a fourth
// number are all refused.
INSTANTIATE_TEST_SUITE_P(
    Text, VariantChangeTypeToDateTest,
    testing::Values(Text("IsoDate", "2021-07-14", OleDate(2021, 7, 14)),
                    Text("IsoDateTime", "2021-07-14 09:05:33", OleDate(2021, 7, 14, 9, 5, 33)),
                    Text("YearFirstSlashes", "2021/07/14", OleDate(2021, 7, 14)),
                    Text("MonthDayYear", "7/14/2021", OleDate(2021, 7, 14)),
                    Text("TwoDigitYear", "7/14/21", OleDate(2021, 7, 14)),
                    Text("AfternoonTime", "07/14/2021 9:05:33 PM", OleDate(2021, 7, 14, 21, 5, 33)),
                    Text("MidnightAm", "7/14/2021 12:00 AM", OleDate(2021, 7, 14)),
                    Text("DayMonthName", "14 July 2021", OleDate(2021, 7, 14)),
                    Text("MonthNameDay", "July 14, 2021", OleDate(2021, 7, 14)),
                    Text("ShortMonthName", "Jul 14 2021 09:05", OleDate(2021, 7, 14, 9, 5)),
                    Text("TimeOnly", "09:05:33", OleDate(1899, 12, 30, 9, 5, 33)),
                    Text("DayFirstWhenNoMonth", "14/7/2021", OleDate(2021, 7, 14)),
                    Text("DayFirstDecember", "14/12/2021", OleDate(2021, 12, 14)),
                    Text("MonthYear", "7/2021", OleDate(2021, 7, 1)),
                    Text("MonthDay", "7/14", OleDate(ThisYear(), 7, 14)),
                    Text("DayFirstMonthDay", "14/7", OleDate(ThisYear(), 7, 14)),
                    Text("MonthNameYear", "July 2021", OleDate(2021, 7, 1)),
                    Text("YearMonthNameDay", "2021 July 14", OleDate(2021, 7, 14)),
                    Text("WithDayName", "Wednesday, July 14, 2021", OleDate(2021, 7, 14)),
                    Text("TimeFirst", "10:30 PM July 14 2021", OleDate(2021, 7, 14, 22, 30)),
                    Text("HourAndMeridiem", "July 14 2021 10 AM", OleDate(2021, 7, 14, 10)),
                    Text("HourOnly", "9 PM", OleDate(1899, 12, 30, 21)),
                    Text("ZeroHourAm", "0:30 AM", OleDate(1899, 12, 30, 0, 30)),
                    Text("TwentyFourHourPm", "13:00 PM", OleDate(1899, 12, 30, 13)),
                    Text("Hyphens", "7-14-2021", OleDate(2021, 7, 14)),
                    Text("ShortFields", "2021-7-4 9:5:3", OleDate(2021, 7, 4, 9, 5, 3)),
                    Text("Year49", "7/14/49", OleDate(2049, 7, 14)),
                    Text("Year50", "7/14/50", OleDate(1950, 7, 14)),
                    Text("Year0099", "7/14/0099", OleDate(1999, 7, 14)),
                    Text("Blanks", "  7/14/2021  ", OleDate(2021, 7, 14)),
                    Text("LeapDay2000", "2/29/2000", OleDate(2000, 2, 29)),
                    Text("January31InALeapYear", "1/31/2020", OleDate(2020, 1, 31)),
                    BadText("LeapDay1900", "2/29/1900"), BadText("LeapDay2021", "2/29/2021"),
                    BadText("January32", "1/32/2021"), BadText("FourNumbers", "1/2/3/2"),
                    BadText("Words", "not a date"), BadText("Empty", ""),
                    BadText("February30", "2/30/2021"), BadText("Month13", "13/13/2021"),
                    BadText("Hour24", "7/14/2021 24:00"), BadText("Dots", "14.07.2021"),
                    BadText("ExifText", "2021:07:14 09:05:33"),
                    BadText("IsoSeparator", "2021-07-14T09:05:33")),
    ParamName());

// Text names each month's last day of 2021, and refuses the day after it.
TEST(VariantChangeTypeMonthEndTest, EachMonthEndsOnItsLastDay) {
    // These are the last days of 2021, a year in which February has 28.
    constexpr unsigned kLastDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (unsigned month = 1; month <= 12; ++month) {
        // Each month is tried with its last day and the day after it. Unlike the field conversion,
        // text does not carry 31 April into May; it refuses it.
        for (const unsigned day : {kLastDays[month - 1], kLastDays[month - 1] + 1}) {
            const std::string text = std::to_string(month) + "/" + std::to_string(day) + "/2021";
            SCOPED_TRACE(text);
            const WideString wide(text.begin(), text.end());
            UniqueVariant source;
            source->vt = VT_BSTR;
            source->bstrVal = SysAllocStringLen(wide.c_str(), static_cast<UINT>(wide.size()));
            UniqueVariant converted;
            const HRESULT hr = VariantChangeType(converted.get(), source.get(), 0, VT_DATE);
            if (day == kLastDays[month - 1]) {
                ASSERT_EQ(S_OK, hr);
                // The date is a whole day, so exact equality holds.
                EXPECT_EQ(OleDate(2021, month, day), converted->date);
            } else {
                EXPECT_EQ(DISP_E_TYPEMISMATCH, hr);
            }
        }
    }
}

TEST(BstrTest, HoldsItsByteLengthBeforeTheText) {
    const UniqueBstr text(SysAllocStringLen(WTEXT("abc"), 3));
    ASSERT_TRUE(text);
    // The length counts characters, while the byte length, here 6, counts two bytes each.
    EXPECT_EQ(3u, SysStringLen(text.get()));
    EXPECT_EQ(6u, SysStringByteLen(text.get()));
    std::uint32_t prefix = 0;
    // The four bytes just before the text hold the byte length. memcpy reads them without
    // depending on their alignment.
    std::memcpy(&prefix, reinterpret_cast<const char*>(text.get()) - 4, 4);
    EXPECT_EQ(6u, prefix);
    // The text is followed by a zero terminator, one past its length.
    EXPECT_EQ(WCHAR{0}, text.get()[3]);
    // A null string has length 0.
    EXPECT_EQ(0u, SysStringLen(nullptr));
}

TEST(BstrTest, VariantCopyDuplicatesTextAndClearFreesIt) {
    UniqueVariant source;
    source->vt = VT_BSTR;
    source->bstrVal = SysAllocString(WTEXT("Canon"));
    UniqueVariant copy;
    ASSERT_EQ(S_OK, VariantCopy(copy.get(), source.get()));
    ASSERT_EQ(VT_BSTR, copy->vt);
    // The copy holds its own string: a different pointer with the same text.
    EXPECT_NE(source->bstrVal, copy->bstrVal);
    EXPECT_EQ(WideString(WTEXT("Canon")), WideString(copy->bstrVal));
    // Clearing frees the copy's string and sets vt to VT_EMPTY.
    ASSERT_EQ(S_OK, VariantClear(copy.get()));
    EXPECT_EQ(VT_EMPTY, copy->vt);
}

// What a variant holds is its own: a copy takes a reference, a clear gives it back; types that
// hold nothing known are refused, and a conversion needs both variants.
TEST(VariantTest, CopyAndClearOwnWhatTheyHoldAndRefuseWhatTheyDoNotKnow) {
    TestOuter object;
    VARIANT held;
    VariantInit(&held);
    held.vt = VT_UNKNOWN;
    held.punkVal = object.unknown();  // the reference `object` starts with
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(S_OK, VariantCopy(&copy, &held));
    // The copy adds a reference, so the count goes from 1 to 2, and clearing the copy takes it
    // back to 1.
    EXPECT_EQ(2u, object.count.load());
    ASSERT_EQ(S_OK, VariantClear(&copy));
    EXPECT_EQ(1u, object.count.load());
    EXPECT_EQ(VT_EMPTY, copy.vt);
    VARIANT reference;  // refers to another's object: cleared without giving a reference back
    VariantInit(&reference);
    reference.vt = static_cast<VARTYPE>(VT_BYREF | VT_UNKNOWN);
    // byref points at held's own pointer, so clearing reference leaves held's reference alone.
    reference.byref = &held.punkVal;
    ASSERT_EQ(S_OK, VariantClear(&reference));
    EXPECT_EQ(1u, object.count.load());
    EXPECT_EQ(VT_EMPTY, reference.vt);
    VARIANT unknown;
    VariantInit(&unknown);
    unknown.vt = 0x7FFF;  // no variant type
    // Both clearing and copying a variant of an unknown type give DISP_E_BADVARTYPE.
    EXPECT_EQ(DISP_E_BADVARTYPE, VariantClear(&unknown));
    EXPECT_EQ(DISP_E_BADVARTYPE, VariantCopy(&copy, &unknown));
#if !defined(_WIN32)
    VARIANT date;
    VariantInit(&date);
    // A null destination or a null source gives E_INVALIDARG. This is checked only when _WIN32 is
    // not defined.
    EXPECT_EQ(E_INVALIDARG, VariantChangeType(nullptr, &held, 0, VT_DATE));
    EXPECT_EQ(E_INVALIDARG, VariantChangeType(&date, nullptr, 0, VT_DATE));
#endif
}

}  // namespace
}  // namespace pixelfold::test
