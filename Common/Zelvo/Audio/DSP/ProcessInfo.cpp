/*
 * Sizes a filter's lists of input and output channel descriptions, at construction to the given
 * counts and later only upwards.
 */
#include "Zelvo/Audio/DSP/ProcessInfo.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

namespace {

template <class C, class I>
void Fill(CoreUtilities::TDynamicCollection<C, I>& collection, int count, const C* source)
{
    // A negative count gives an empty list. A given source must hold at least count elements.
    collection.GetStorage().SetSize(count > 0 ? count : 0, true);
    if (source == nullptr)
        return;
    for (int i = 0; i < collection.GetCount(); ++i)
        collection.GetStorage()[i] = source[i];
}

template <class C, class I>
void Grow(CoreUtilities::TDynamicCollection<C, I>& collection, int count)
{
    const int old = collection.GetCount();
    // A smaller or equal count changes nothing; growing from 2 to 4 writes only slots 2 and 3.
    if (count <= old)
        return;
    auto& storage = collection.GetStorage();
    storage.SetSize(count, false);
    // Slots kept from an earlier, larger count hold old descriptions.
    for (int i = old; i < count; ++i)
        storage[i] = C();
}

} // namespace

CProcessInfo::CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputInfos,
                           const COutputInfo* outputInfos)
{
    Fill(inputs, inputCount, inputInfos);
    Fill(outputs, outputCount, outputInfos);
}

void CProcessInfo::GrowTo(int inputCount, int outputCount)
{
    Grow(inputs, inputCount);
    Grow(outputs, outputCount);
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
