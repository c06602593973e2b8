#pragma once

// The formatter of enumerations: a name per integer value. A value v shows the name at index
// int(v + 0.5) - first value (the sum truncated toward zero); an index outside the names, or a
// value that is not a number or lies beyond the int range, shows "Out Of Bounds".

#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/DynamicVector.h"
#include "Zelvo/DataModel/Objects/ParamValueToText.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CEnumToText : public virtual IParamValueToText
{
public:
    CEnumToText(const char* names, int firstValue);

    void ValueToText(char*& text, float value) const override;
    IParamValueToText* Clone() const override { return new CEnumToText(*this); }

    // The items of the ";"-separated list, in order; every item is a name, an empty one too
    // ("a;;b" gives three names, "a;" two), and an empty or null list gives none.
    void SetNames(const char* list, int newFirstValue);
    int GetCount() const { return names.GetCount(); }
    int GetFirstValue() const { return firstValue; }

private:
    Core::TDynamicVector<Core::CCharString, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> names;
    int firstValue;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
