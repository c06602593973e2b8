/*
 * Replaces a string object's text only when the characters differ, storing before notifying so
 * that listeners read the new text.
 */
#include "Zelvo/DataModel/Objects/CaptureString.h"

#include <cstring>

namespace Zelvo {
namespace DataModel {
namespace Objects {

void CCaptureString::SetValue(const char* newText)
{
    if (std::strcmp(GetValue(), newText != nullptr ? newText : "") == 0)
        return;
    StoreValue(newText);
    NotifyValueChanged();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
