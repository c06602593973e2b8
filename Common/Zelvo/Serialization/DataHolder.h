#pragma once

#include "Zelvo/Serialization/DataStreams.h"

// One typed value of the seven stream kinds, as the cells of the in-memory
// data objects hold it. Getters of strings and byte blocks hand out new
// arrays (new[]) that the caller frees with delete[].

namespace Zelvo {
namespace Serialization {

class IConstDataHolder
{
public:
    virtual bool GetBool(bool& value) const = 0;
    virtual bool GetInt(int& value) const = 0;
    virtual bool GetFloat(float& value) const = 0;
    virtual bool GetDouble(double& value) const = 0;
    virtual bool GetString(char*& text) const = 0;
    virtual bool GetBinary(void*& data, int& size) const = 0;
    virtual bool GetObject(IDeSerialize& object) const = 0;
    virtual ~IConstDataHolder() {}
};

class IDataHolder : public IConstDataHolder
{
public:
    virtual bool SetBool(const bool& value) = 0;
    virtual bool SetInt(const int& value) = 0;
    virtual bool SetFloat(const float& value) = 0;
    virtual bool SetDouble(const double& value) = 0;
    virtual bool SetString(const char* text) = 0;
    virtual bool SetBinary(const void* data, int size) = 0;
    virtual bool SetObject(const ISerialize& object) = 0;
};

} // namespace Serialization
} // namespace Zelvo
