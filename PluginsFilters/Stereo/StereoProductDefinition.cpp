/*
 * Hands the mixer core one identity record, built on the first call and returned by reference,
 * whose last entry creates a CStereoVantoMixer.
 */
#include "MixerCore/ProductDefinition.h"
#include "Stereo/StereoVantoMixer.h"

#include "Zelvo/DataModel/Objects/ProductTexts.h"

namespace PluginsFilters {

const CProductIdentity& GetProductIdentity()
{
    static const CProductIdentity identity = {Zelvo::DataModel::Objects::ProductTexts::StereoName(),
                                              0x31346330, // '14c0'
                                              &CreateMixer<CStereoVantoMixer>};
    return identity;
}

} // namespace PluginsFilters
