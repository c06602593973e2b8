#include "MixerCore/ProductDefinition.h"
#include "Mono/VantoMixer.h"

#include "Zelvo/DataModel/Objects/ProductTexts.h"

namespace PluginsFilters {

const CProductIdentity& GetProductIdentity()
{
    static const CProductIdentity identity = {Zelvo::DataModel::Objects::ProductTexts::MonoName(),
                                              0x3133746B, // '13tk'
                                              &CreateMixer<CVantoMixer>};
    return identity;
}

} // namespace PluginsFilters
