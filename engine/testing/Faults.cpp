#include "Faults.h"

#include <memory>

#include "engine/Engine.h"

namespace engine::testhooks {
namespace {

class CountedFaults final : public FaultPlan {
public:
    bool failLayerInit() override {
        if (layerInits <= 0) return false;
        --layerInits;
        return true;
    }
    int layerInits = 0;
};

// The engine's plan, made on first use; one the engine was given elsewhere is replaced.
CountedFaults& plan(Engine& engine) {
    if (auto* mine = dynamic_cast<CountedFaults*>(engine.faultPlan())) return *mine;
    auto made = std::make_unique<CountedFaults>();
    CountedFaults& raw = *made;
    engine.setFaultPlan(std::move(made));
    return raw;
}

}  // namespace

void failNextLayerInits(Engine& engine, int n) { plan(engine).layerInits = n; }

}  // namespace engine::testhooks
