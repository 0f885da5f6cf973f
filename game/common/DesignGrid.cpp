#include "common/DesignGrid.h"

#include "engine/Actions.h"

namespace hiddenten {

void pressFeedback(engine::Node* node, float scaleX, float scaleY) {
    if (!node) return;
    // The peak is worked out in double precision, as the original tuning was.
    const float peak = static_cast<float>((double(scaleX) + double(scaleY)) * 1.2 * 0.5);
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, peak),
                                             engine::ScaleTo::create(0.2f, avgScale(scaleX, scaleY))));
}

}  // namespace hiddenten
