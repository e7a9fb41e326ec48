/*
 * Builds a scale animation and hands it to the card's layer to run; nothing is kept afterwards.
 */
#include "support/PopInAnimation.h"

#include "platform/ui/Animation.h"

using namespace platform;

void PopInAnimation::start(View& card)
{
    auto popIn = BasicAnimation::animationWithKeyPath("transform.scale");
    popIn->setFromValue(0.5);
    popIn->setToValue(1.0);
    popIn->setDuration(0.3);
    popIn->setTimingFunction(TimingFunction(0.5, 1.7, 0.6, 0.85));
    card.layer().addAnimation(popIn);
}
