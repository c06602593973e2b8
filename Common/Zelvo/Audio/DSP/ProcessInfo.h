#pragma once

// The channels of a filter: one description per input and per output channel. Every channel of
// the filters here carries the default name ("In" or "Out") and an empty description.

#include "Zelvo/Containers/ContainerInterfaces.h"
#include "Zelvo/CoreUtilities/Collections.h"
#include "Zelvo/DataModel/ObjectInfo.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

class IInputInfo : public virtual DataModel::IConstObjectInfo
{
};

class IOutputInfo : public virtual DataModel::IConstObjectInfo
{
};

class CInputInfo : public DataModel::CObjectInfo, public virtual IInputInfo
{
public:
    CInputInfo() : CObjectInfo("In", "") {}
    CInputInfo(const CInputInfo& other) : IConstObjectInfo(), IInputInfo(), CObjectInfo(other) {}
    CInputInfo& operator=(const CInputInfo& other)
    {
        CObjectInfo::operator=(other);
        return *this;
    }
};

class COutputInfo : public DataModel::CObjectInfo, public virtual IOutputInfo
{
public:
    COutputInfo() : CObjectInfo("Out", "") {}
    COutputInfo(const COutputInfo& other) : IConstObjectInfo(), IOutputInfo(), CObjectInfo(other) {}
    COutputInfo& operator=(const COutputInfo& other)
    {
        CObjectInfo::operator=(other);
        return *this;
    }
};

// The counts of the two vectors are the filter's numbers of input and output channels.
class IProcessInfo
{
public:
    virtual const Containers::IVector<IInputInfo>& GetInputs() const = 0;
    virtual const Containers::IVector<IOutputInfo>& GetOutputs() const = 0;
    virtual ~IProcessInfo() {}
};

class CProcessInfo : public IProcessInfo
{
public:
    // Element i of a given array describes channel i; without one every channel keeps its default.
    CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputs = nullptr,
                 const COutputInfo* outputs = nullptr);
    CProcessInfo(const CProcessInfo& other) = default;

    const Containers::IVector<IInputInfo>& GetInputs() const override { return inputs; }
    const Containers::IVector<IOutputInfo>& GetOutputs() const override { return outputs; }

    // Raises the channel counts to at least the given ones; existing descriptions stay, new
    // channels get the default ones.
    void GrowTo(int inputCount, int outputCount);

private:
    CoreUtilities::TDynamicCollection<CInputInfo, IInputInfo> inputs;
    CoreUtilities::TDynamicCollection<COutputInfo, IOutputInfo> outputs;
};

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
