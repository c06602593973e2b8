#pragma once

// The common body of the curve and surface descriptions: a name and a description text (null
// when there is none), N axis descriptions and the info-changed event. A handler listens to the
// info-changed events of the axes, so a change made through an axis description itself also
// notifies the whole description. The handler is subscribed exactly once to each axis (removed
// before it is added), and each copy of a description listens to its own axes.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/CoreUtilities/OwnedText.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"

#include <array>

namespace Zelvo {
namespace DataModel {
namespace Objects {

template <class I, int N>
class TAxesInfo : public virtual I
{
public:
    ~TAxesInfo() override { DetachAxes(); }

    const char* GetName() const override { return name.Get(); }
    const char* GetDescription() const override { return description.Get(); }
    Core::IEventProvider& GetInfoChangedEvent() override { return infoChanged; }

    // Each notifies once, also when the text is unchanged; null stores no text.
    void SetName(const char* text)
    {
        name.Set(text);
        infoChanged.Notify();
    }

    void SetDescription(const char* text)
    {
        description.Set(text);
        infoChanged.Notify();
    }

protected:
    typedef std::array<CParamInfo, N> CAxes;
    typedef std::array<const IConstParamInfo*, N> CAxisSources;

    TAxesInfo(const char* name, const char* description, const CAxes& axes = CAxes())
        : axes(axes), name(name), description(description), axisHandler(this, &TAxesInfo::OnAxisInfoChanged)
    {
        AttachAxes();
    }

    TAxesInfo(const TAxesInfo& other)
        : IConstObjectInfo(), I(), axes(other.axes), name(other.name), description(other.description),
          axisHandler(this, &TAxesInfo::OnAxisInfoChanged)
    {
        AttachAxes();
    }

    CParamInfo& Axis(int index) { return axes[index]; }
    const CParamInfo& Axis(int index) const { return axes[index]; }

    // Runs whenever an axis description notifies its info-changed event.
    virtual void OnAxisInfoChanged() { infoChanged.Notify(); }

    // Copies the axes, then the description text and the name, without notifying: meanwhile the
    // handler is off the axes, so their own notifications do not reach this description.
    void CopyAxesAndTexts(const CAxisSources& sources, const IConstObjectInfo& other)
    {
        DetachAxes();
        for (int i = 0; i < N; ++i)
            axes[i].CopyFrom(*sources[i]);
        description.Set(other.GetDescription());
        name.Set(other.GetName());
        AttachAxes();
    }

    void NotifyInfoChanged() const { infoChanged.Notify(); }

private:
    void AttachAxes()
    {
        DetachAxes();
        for (CParamInfo& axis : axes)
            axis.GetInfoChangedEvent().AddListener(&axisHandler);
    }

    void DetachAxes()
    {
        for (CParamInfo& axis : axes)
            axis.GetInfoChangedEvent().RemoveListener(&axisHandler);
    }

    CAxes axes;
    CoreUtilities::COwnedText name;
    CoreUtilities::COwnedText description;
    Core::CEventProvider infoChanged;
    Core::TCommand<TAxesInfo> axisHandler;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
