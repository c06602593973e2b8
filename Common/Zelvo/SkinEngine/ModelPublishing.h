#pragma once

// Making one skin model's objects available in another model, by name.
//
// ImportExposedObjects lends the objects that a model lists as exposed to a second model on the
// same thread (the plug-in's shared model to each instance's model): they are added, not owned,
// under the source model's name, "." and the object's id (the id alone when the source model has
// no name). The source model must outlive the target's use of them.
//
// ExposeModelThroughMTProxies publishes every parameter, curve, surface and string of a model
// that lives on another thread (the plug-in model on its message-loop thread) in a model of the
// calling thread (the editor's), each through a multi-thread proxy that the target owns. The
// source's dictionary is walked and every proxy connected on the source thread in one request,
// while the caller waits, so collections the source resizes meanwhile are seen whole; the
// proxies are then registered on the calling thread. When the source later removes objects (a
// collection shrinks, or the source model is destroyed or disconnected as a whole), their proxies
// leave the source objects on the source thread, before those go, and are withdrawn from the
// target by a request posted to the calling thread; a proxy that a binder already holds keeps its
// last value and writes nowhere. Objects the source adds later are not published. The source
// model may go before the target; its thread must outlive the target model, or the target's
// DestroyAll must come first.

#include "Zelvo/SkinEngine/SkinModel.h"
#include "Zelvo/SkinEngine/SkinModelExposure.h"
#include "Zelvo/System/ThreadInvoker.h"

#include <functional>

namespace Zelvo {
namespace SkinEngine {

// On the models' common thread. With an exposure, only the names it refers to (its curve query
// not 0) are imported. True when every addition succeeded (a name may be taken).
bool ImportExposedObjects(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* exposure);

// On the target model's thread, whose invoker is the target's GetThreadInvoker; the source's
// GetThreadInvoker reaches the source thread. With an exposure, a name it does not refer to is
// skipped and the others are registered with its flags (strings with 7); without one everything
// is published with flags 7. A writable face wins over the read-only one of the same kind. The
// target derives the object itself and its descriptions from those flags, but no ".default",
// ".min" or ".max": such limits would listen on this thread to a description of the source thread.
// The source's own limit objects (published in the source beside their parameter) are published
// through proxies of their own under the same names. True
// when every registration attempted succeeded (also when none was attempted); false as well when
// either model has no thread invoker or the source thread could not run the request.
bool ExposeModelThroughMTProxies(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* exposure);

// The same for a source model that its own thread may replace or delete at any time, so that the
// caller cannot hold it: sourceOf runs on the source thread (through sourceInvoker), in the request
// that connects the proxies, and names the model to publish; null publishes nothing (true).
bool ExposeModelThroughMTProxies(ISkinModel& target, System::IThreadInvoker& sourceInvoker,
                                 const std::function<ISkinModel*()>& sourceOf, const ISkinModelExposure* exposure);

} // namespace SkinEngine
} // namespace Zelvo
