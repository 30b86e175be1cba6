#pragma once
// Keeps a process-wide flag of whether the pointer is over the element that carries it.
#include "engine/ui/PointerEvents.h"
#include "game/framework/Singleton.h"

namespace game {

class UIUtilities : public Singleton<UIUtilities>,
                    public engine::IPointerEnterHandler,
                    public engine::IPointerExitHandler {
public:
    static inline thread_local bool mouse_over = false;  // per thread, like its world

    void OnPointerEnter(const engine::PointerEventData& data) override;
    void OnPointerExit(const engine::PointerEventData& data) override;
};

}  // namespace game
