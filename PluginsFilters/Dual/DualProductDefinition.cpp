/*
 * Supplies the Dual product's identity (name, four-character code and the function that creates
 * its chain), built on the first call and shared by later ones.
 */
#include "Dual/DualVantoMixer.h"
#include "MixerCore/ProductDefinition.h"

#include "Zelvo/DataModel/Objects/ProductTexts.h"

namespace PluginsFilters {

const CProductIdentity& GetProductIdentity()
{
    static const CProductIdentity identity = {Zelvo::DataModel::Objects::ProductTexts::DualName(),
                                              0x6B363932, // 'k692'
                                              &CreateMixer<CDualVantoMixer>};
    return identity;
}

} // namespace PluginsFilters
