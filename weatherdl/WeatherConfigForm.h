// The two forms of the transport configuration document as tables (which field, at which place, fills
// which member) and the one walk over a document that both loaders and both savers share.
#pragma once

#include "weatherdl/WeatherDLConfig.h"

#include <memory>
#include <span>
#include <string>

class Weather_Cfg_Main;

struct WeatherConfigRow {
    enum Kind { Text, Flag, Count, Positive }; // Count takes 0 or more, Positive more than 0
    const char* id;
    Kind kind;
    std::string WeatherDLConfig::*text = nullptr;
    bool WeatherDLConfig::*flag = nullptr;
    int WeatherDLConfig::*number = nullptr;
};

// A top-level group the form knows, and how its content is walked.
struct WeatherConfigGroup {
    enum Shape {
        Plain,          // its own fields
        Http,           // own fields; first nested HTTPProxy, its first nested HTTPProxyCredentials
        Mail,           // own fields; every nested SMTP and POP3
        FirstFieldOnly, // the first field, nothing else
    };
    const char* id;
    Shape shape;
    std::span<const WeatherConfigRow> rows;
};

struct WeatherConfigForm {
    std::span<const WeatherConfigRow> top;
    std::span<const WeatherConfigGroup> groups;
    const char* prolog; // what the saver puts in front of the root
};

const WeatherConfigForm& FlatConfigForm();
const WeatherConfigForm& GroupedConfigForm();

bool LoadConfiguration(WeatherDLConfig& config, const std::string& text, const WeatherConfigForm& form);
bool SaveConfiguration(WeatherDLConfig& config, std::string& text, const WeatherConfigForm& form);
// The parsed document, or null when the text is not a configuration document.
std::unique_ptr<Weather_Cfg_Main> ParseConfigurationText(const std::string& text);
// A configuration value as a whole signed 32-bit number; -1 when it is not one.
int ConfigInteger(const std::string& text);
