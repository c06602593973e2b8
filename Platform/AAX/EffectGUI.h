#pragma once

// The editor object of a plug-in instance: AAX_CEffectGUI is the base a plug-in derives from,
// AAX_IEffectGUI what the host calls, on its main thread. The host makes the editor through the
// factory registered under AAX_eProcPtrID_EffectGUI, connects it to the instance's parameter object,
// asks for its size, hands it a view container and takes the container away again, and deletes it.

#include "AAX/AAX.h"

class AAX_IEffectParameters;

// A size or position: vertical first, horizontal second.
struct AAX_Point
{
    float vert;
    float horz;
};

// The host's view in which the editor shows itself.
class AAX_IViewContainer
{
public:
    virtual ~AAX_IViewContainer() {}
    // AAX_eViewContainer_Cocoa for a native Cocoa view.
    virtual int32_t GetType() const = 0;
    // The native view.
    virtual void* GetPtr() const = 0;
    // The editor asks the host to resize the view.
    virtual AAX_Result SetViewSize(const AAX_Point& size) = 0;
};

class AAX_IEffectGUI
{
public:
    virtual ~AAX_IEffectGUI() {}
    // Once, with the instance's parameter object (which outlives the editor).
    virtual AAX_Result Initialize(AAX_IEffectParameters* effectParameters) = 0;
    // A container runs CreateViewContainer and then CreateViewContents; null (or a new container)
    // first runs DeleteViewContainer for the container in place.
    virtual AAX_Result SetViewContainer(AAX_IViewContainer* container) = 0;
    virtual AAX_Result GetViewSize(AAX_Point* size) = 0;
};

typedef AAX_IEffectGUI* (*AAX_CEffectGUIFactory)(void);

class AAX_CEffectGUI : public AAX_IEffectGUI
{
public:
    AAX_CEffectGUI();
    AAX_CEffectGUI(const AAX_CEffectGUI&) = delete;
    AAX_CEffectGUI& operator=(const AAX_CEffectGUI&) = delete;
    ~AAX_CEffectGUI() override;

    AAX_Result Initialize(AAX_IEffectParameters* effectParameters) override;
    AAX_Result SetViewContainer(AAX_IViewContainer* container) override;
    // The base has no view: (0, 0).
    AAX_Result GetViewSize(AAX_Point* size) override;

protected:
    virtual void CreateViewContents() {}
    virtual void CreateViewContainer() {}
    virtual void DeleteViewContainer() {}

    // Null before Initialize.
    AAX_IEffectParameters* GetEffectParameters() const { return effectParameters; }
    // AAX_eViewContainer_None and null while there is no container.
    int32_t GetViewContainerType() const;
    void* GetViewContainerPtr() const;
    AAX_IViewContainer* GetViewContainer() const { return viewContainer; }

private:
    AAX_IEffectParameters* effectParameters = nullptr;
    AAX_IViewContainer* viewContainer = nullptr;
};
