/*
 * Supplies the plugin framework with the Mono deliverable's name, its product id and its filter.
 */
#include "MixerCore/ProductDefinition.h"
#include "Mono/VantoMixer.h"

#include "Zelvo/Audio/Plugin/ProductDefinition.h"
#include "Zelvo/DataModel/Objects/ProductTexts.h"

namespace PluginsFilters {

const char* GetProductName()
{
    return Zelvo::DataModel::Objects::ProductTexts::MonoName();
}

} // namespace PluginsFilters

namespace Zelvo {
namespace Audio {
namespace Plugin {

std::uint32_t GetPluginProductId()
{
    return 0x3133746B; // '13tk'
}

DSP::IFilter* CreatePluginFilter()
{
    // Each call makes a separate instance, and no pointer to it is kept here.
    return new PluginsFilters::CVantoMixer();
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
