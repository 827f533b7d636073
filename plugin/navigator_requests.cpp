// plugin/navigator_requests.cpp: answering the host's value requests.
#include <span>

#include "common/hr_error.h"
#include "metadata/property_tag_table.h"
#include "platform/ascii_text.h"
#include "plugin/image_file.h"
#include "plugin/image_property_items.h"

namespace pixelfold {
namespace {

// Whether NUL-terminated `text` (null reads as empty) equals `letters`, lower-case letters
// only, with A to Z folded: for a small letter t, (c | 0x20) == t exactly when c is t or its
// capital, so no code unit needs folding. Stops at the first difference, the NUL included.
template <std::size_t N>
bool EqualsLetters(const WCHAR* text, const char (&letters)[N]) noexcept {
    if (text == nullptr) return false;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        if ((text[i] | WCHAR{0x20}) != static_cast<WCHAR>(letters[i])) return false;
    }
    return text[N - 1] == 0;
}

}  // namespace

HRESULT CImageFile::GetValues(std::int32_t stop, std::int32_t count,
                              ValueRequest* requests) noexcept {
    if (requests == nullptr) return E_POINTER;
    return HrBoundary([&] {
        for (std::int32_t i = 0; i < count; ++i) {
            AnswerRequest(requests[i]);
            if (stop != 0 && requests[i].found != 0) break;
        }
        return S_OK;
    });
}

HRESULT CImageFile::MarkRequestsUnanswered(std::int32_t count, ValueRequest* requests) noexcept {
    if (count <= 0) return S_OK;
    if (requests == nullptr) return E_POINTER;
    for (std::int32_t i = 0; i < count; ++i) {
        requests[i].found = 0;
        requests[i].attributes = 1;
    }
    return S_OK;
}

void CImageFile::AnswerRequest(ValueRequest& request) {
    request.found = 0;
    // Names are compared as NUL-terminated text; COM reads a null BSTR as empty.
    if (!EqualsLetters(request.group, "image")) return;
    if (AnswerFromHeader(request)) return;
    AnswerFromMetadata(request);
}

bool CImageFile::AnswerFromHeader(ValueRequest& request) noexcept {
    const BSTR name = request.name;
    // The three names begin with three letters that begin no metadata name: most requests
    // are told apart by their first letter.
    const WCHAR first = name == nullptr ? WCHAR{0} : (name[0] | WCHAR{0x20});
    if (first != WCHAR{'w'} && first != WCHAR{'h'} && first != WCHAR{'c'}) return false;
    const BmpInfo& info = image_.info();
    std::int32_t value = 0;
    if (TextEqualsIgnoringAsciiCase(name, WTEXT("Width"))) {
        value = info.dims.width;
    } else if (TextEqualsIgnoringAsciiCase(name, WTEXT("Height"))) {
        value = info.dims.height;
    } else if (TextEqualsIgnoringAsciiCase(name, WTEXT("Color Depth"))) {
        value = info.dims.colorDepth;
    } else {
        return false;
    }
    // The header values count only once the file has been measured and is not empty. The
    // host's earlier value is overwritten, not released.
    request.value.vt = VT_I4;
    request.value.lVal = info.fileSize != 0 ? value : 0;
    request.found = 1;
    request.attributes = 1;
    return true;
}

void CImageFile::AnswerFromMetadata(ValueRequest& request) {
    if (!image_.propertyItemsLoaded()) {
        const bool loaded = LoadPropertyItems(image_);
        IndexItems();
        if (!loaded) return;
    }
    // Most files hold no items at all; they need no name looked up.
    if (!image_.info().propertyItems || image_.info().propertyItemCount == 0) return;
    const PropertyTagInfo* row = FindPropertyTag(request.name, likelyRow_);
    if (row == nullptr) return;
    const std::size_t rowIndex = PropertyTagRowIndex(*row);
    likelyRow_ = rowIndex + 1;
    const std::uint32_t itemPlusOne = itemOfRow_[rowIndex];
    if (itemPlusOne == 0) return;
    row->toVariant(request, image_.info().propertyItems.get()[itemPlusOne - 1]);
    request.attributes = row->attributes;
}

void CImageFile::IndexItems() noexcept {
    itemOfRow_.fill(0);
    const BmpInfo& info = image_.info();
    const std::span<const PropertyItem> items(info.propertyItems.get(),
                                              info.propertyItems ? info.propertyItemCount : 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t row = PropertyTagRowOfTag(items[i].id);
        // The first item with a tag answers it, as a search from the first item would find.
        if (row < itemOfRow_.size() && itemOfRow_[row] == 0)
            itemOfRow_[row] = static_cast<std::uint32_t>(i + 1);
    }
}

}  // namespace pixelfold
