/*
 * Implements the environment interface twice: the registry level forwards to the one setup::System
 * chosen at construction, the process level works on this process's own variables.
 */
#pragma once

#include <optional>

#include "pelk/setup/environment.h"

namespace environment {

// The machine (HKLM Session Manager environment) or the user (HKCU "Environment") level.
class RegistryLevel final : public IEnvironment {
public:
    explicit RegistryLevel(bool user);
    QString Environment(const QString& strName) override { return system_.Environment(strName); }
    void setEnvironment(const QString& strName, const QString& value) override {
        system_.setEnvironment(strName, value);
    }
    const setup::cValuePairs& List() override { return system_.List(); }

private:
    setup::System system_;
};

class ProcessLevel final : public IEnvironment {
public:
    QString Environment(const QString& strName) override;
    void setEnvironment(const QString& strName, const QString& value) override;
    const setup::cValuePairs& List() override;

private:
    // Empty until the first List call; a later setEnvironment does not refresh it, so a new
    // listing needs a new object.
    std::optional<setup::cValuePairs> list_;
};

}  // namespace environment
