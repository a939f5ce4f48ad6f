#include "scan_sequencer.h"

#include <algorithm>

namespace halvenrow::host {

namespace {

ScanAction counted(SwitchKey key)
{
    return {ScanAction::Kind::Counted, {}, key};
}

void append(ScanSequencer::Actions& actions, const ScanSequencer::Actions& more)
{
    actions.insert(actions.end(), more.begin(), more.end());
}

} // namespace

ScanSequencer::Actions ScanSequencer::restart(ScanTime now, int barCount, int bar)
{
    m_running = barCount > 0;
    m_barCount = barCount;
    m_bar = m_running ? std::clamp(bar, 0, barCount - 1) : 0;
    m_held.reset();
    m_lit.reset();
    m_stepAt.reset();
    if (!m_running || !automatic()) {
        return {};
    }
    return wholeBar(now);
}

void ScanSequencer::stop()
{
    m_running = false;
    m_held.reset();
    m_lit.reset();
    m_stepAt.reset();
}

ScanSequencer::Actions ScanSequencer::switchDown(ScanTime now, SwitchKey key)
{
    // One press at a time; one that begins in the pause is ignored until it ends.
    if (!m_running || m_held || now < m_pauseUntil) {
        return {};
    }
    if (automatic() && (key != SwitchKey::Select || !m_lit)) {
        return {};
    }
    if (m_settings.acceptanceTimeMs <= 0) {
        return take(now, key, m_lit);
    }
    m_held = HeldPress{key, now, m_lit};
    return {};
}

ScanSequencer::Actions ScanSequencer::switchUp(ScanTime now, SwitchKey key)
{
    // Held long enough, the press counts even when its moment has not been handled yet.
    Actions actions = advance(now);
    if (m_held && m_held->key == key) {
        m_held.reset(); // released too soon: it never counted
    }
    return actions;
}

ScanSequencer::Actions ScanSequencer::pressedOnTheBar(ScanTime now)
{
    if (!m_running) {
        return {};
    }
    m_pauseUntil = now + m_settings.postSelectionPauseMs;
    m_held.reset();
    return automatic() ? wholeBar(now) : Actions{};
}

ScanSequencer::Actions ScanSequencer::advance(ScanTime now)
{
    Actions actions;
    for (;;) {
        const std::optional<ScanTime> acceptAt = acceptanceDeadline();
        const bool acceptDue = acceptAt && *acceptAt <= now;
        const bool stepDue = m_stepAt && *m_stepAt <= now;
        if (!acceptDue && !stepDue) {
            return actions;
        }
        // Whichever came first; each sets the next step from now, so no step is due twice.
        if (acceptDue && (!stepDue || *acceptAt <= *m_stepAt)) {
            const HeldPress held = *std::exchange(m_held, std::nullopt);
            append(actions, take(now, held.key, held.lit));
        } else {
            append(actions, tick(now));
        }
    }
}

std::optional<ScanTime> ScanSequencer::nextDeadline() const
{
    const std::optional<ScanTime> acceptAt = acceptanceDeadline();
    if (acceptAt && m_stepAt) {
        return std::min(*acceptAt, *m_stepAt);
    }
    return acceptAt ? acceptAt : m_stepAt;
}

std::optional<ScanTime> ScanSequencer::acceptanceDeadline() const
{
    if (!m_held) {
        return std::nullopt;
    }
    return m_held->down + m_settings.acceptanceTimeMs;
}

ScanSequencer::Actions ScanSequencer::take(ScanTime now, SwitchKey key,
                                           const std::optional<ScanStep>& lit)
{
    m_pauseUntil = now + m_settings.postSelectionPauseMs;
    Actions actions{counted(key)};
    if (!automatic()) {
        actions.push_back({ScanAction::Kind::Pass, {}, key});
        return actions;
    }
    switch (lit->level) {
    case ScanLevel::WholeBar:
        m_bar = lit->bar;
        m_level = ScanLevel::Group;
        append(actions, light(now, {ScanLevel::Group, m_bar, kGroup}));
        break;
    case ScanLevel::Group:
        m_bar = lit->bar;
        m_level = ScanLevel::Item;
        m_item = 1;
        m_round = 0;
        append(actions, light(now, {ScanLevel::Item, m_bar, m_item}, m_settings.firstItemDelayMs));
        break;
    case ScanLevel::Item:
        // The scan may have moved on while the switch was held: the item the press began on
        // takes the focus again, so that F1 reaches it.
        if (m_lit != lit) {
            append(actions, light(now, *lit));
        }
        actions.push_back({ScanAction::Kind::Press, *lit});
        m_bar = lit->bar;
        append(actions, wholeBar(now));
        break;
    }
    return actions;
}

ScanSequencer::Actions ScanSequencer::tick(ScanTime now)
{
    switch (m_level) {
    case ScanLevel::WholeBar:
        m_bar = (m_bar + 1) % m_barCount;
        return wholeBar(now);
    case ScanLevel::Group:
        return wholeBar(now);
    case ScanLevel::Item:
        if (m_item < kItems) {
            ++m_item;
        } else if (++m_round < m_settings.scanRounds) {
            m_item = 1; // the first item's extra time is for entering the group only
        } else {
            return wholeBar(now);
        }
        return light(now, {ScanLevel::Item, m_bar, m_item});
    }
    return {};
}

ScanSequencer::Actions ScanSequencer::wholeBar(ScanTime now)
{
    m_level = ScanLevel::WholeBar;
    return light(now, {ScanLevel::WholeBar, m_bar, 0});
}

ScanSequencer::Actions ScanSequencer::light(ScanTime now, ScanStep step, int extraMs)
{
    m_lit = step;
    m_stepAt = now + m_settings.intervalMs + extraMs;
    return {{ScanAction::Kind::Light, step}};
}

} // namespace halvenrow::host
