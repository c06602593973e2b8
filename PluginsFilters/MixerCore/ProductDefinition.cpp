/*
 * Supplies the plug-in's product definition: information, id and filter are taken from
 * GetProductIdentity, while the second component and refresh rate are constants. The information
 * object is a function-local static that a namespace-scope reference builds during static
 * initialisation, so later calls only return it.
 */
#include "MixerCore/ProductDefinition.h"

#include "Zelvo/Audio/Plugin/ProductDefinition.h"
#include "Zelvo/DataModel/Objects/ProductTexts.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

// Being function-local, the object is constructed on the first call, even one made from another
// file's static initialisers.
const DataModel::Objects::CProductInfo& ProductInfo()
{
    static const DataModel::Objects::CProductInfo info(
        PluginsFilters::GetProductIdentity().name, DataModel::Objects::ProductTexts::Version(),
        DataModel::Objects::ProductTexts::Copyright(), DataModel::Objects::ProductTexts::WebAddress());
    return info;
}

// Built while the module loads, before any caller can ask for it.
const DataModel::Objects::CProductInfo& loadTimeProductInfo = ProductInfo();

} // namespace

const DataModel::Objects::IConstProductInfo& GetPluginProductInfo()
{
    return ProductInfo();
}

std::uint32_t GetPluginProductId()
{
    return PluginsFilters::GetProductIdentity().productId;
}

// Runs createFilter again on each call; no filter is cached here.
DSP::IFilter* CreatePluginFilter()
{
    return PluginsFilters::GetProductIdentity().createFilter();
}

bool HasSecondComponent()
{
    return false;
}

double GetDefaultOutputRefreshRate()
{
    return 50.0;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
