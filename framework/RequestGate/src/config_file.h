#pragma once
// TConfigFile: one sectioned configuration text file held in memory ("[section]" headers,
// "key=value" lines and ";" or "#" comments). Names of sections and keys are compared without
// regard to the case of A to Z. Not thread-safe: the owner serialises its use.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelk::requestgate {

class TConfigFile {
public:
    explicit TConfigFile(std::string path);
    virtual ~TConfigFile();
    TConfigFile(const TConfigFile&) = delete;
    TConfigFile& operator=(const TConfigFile&) = delete;

    void SetPath(std::string path);
    // Adds the content of the file (a Windows-style path or a native one); never empties the
    // object first. True when the object then holds at least one section.
    bool Load(const char* fileName);
    // Writes the whole content to the path, every line ended with CR LF.
    bool Save() const;
    void Clear();

    int32_t FindSection(std::string_view section) const;
    int32_t FindKey(uint32_t section, std::string_view key) const;
    uint32_t AddSection(std::string_view section);
    std::string SectionName(uint32_t section) const;
    uint32_t KeyCount(uint32_t section) const;
    uint32_t KeyCount(std::string_view section) const;
    std::string KeyName(uint32_t section, uint32_t key) const;
    std::string KeyName(std::string_view section, uint32_t key) const;

    std::string GetText(uint32_t section, uint32_t key, std::string_view defaultText) const;
    std::string GetText(std::string_view section, std::string_view key,
                        std::string_view defaultText) const;
    int32_t GetInt(std::string_view section, std::string_view key, int32_t defaultValue) const;
    double GetReal(std::string_view section, std::string_view key, double defaultValue) const;
    // Scans the value with the format (sscanf rules) into the destinations; 0 for an empty value.
    int32_t GetFormatted(std::string_view section, std::string_view key, const char* format,
                         void* const (&destinations)[16]) const;

    bool SetText(uint32_t section, uint32_t key, std::string_view value);
    bool SetText(std::string_view section, std::string_view key, std::string_view value,
                 bool create);
    bool SetInt(std::string_view section, std::string_view key, int32_t value, bool create);
    bool SetReal(std::string_view section, std::string_view key, double value, bool create);
    // Formats with printf rules; a text of 2048 bytes or more is refused (false, nothing set).
    bool SetFormatted(std::string_view section, std::string_view key, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

    bool RemoveKey(std::string_view section, std::string_view key);
    bool RemoveSection(std::string_view section);

    void AddHeaderComment(std::string_view comment);
    std::string HeaderComment(uint32_t comment) const;
    bool RemoveHeaderComment(uint32_t comment);

    uint32_t SectionCommentCount(uint32_t section) const;
    uint32_t SectionCommentCount(std::string_view section) const;
    bool AddSectionComment(uint32_t section, std::string_view comment);
    bool AddSectionComment(std::string_view section, std::string_view comment);
    std::string SectionComment(uint32_t section, uint32_t comment) const;
    std::string SectionComment(std::string_view section, uint32_t comment) const;
    bool RemoveSectionComment(uint32_t section, uint32_t comment);
    bool RemoveSectionComment(std::string_view section, uint32_t comment);
    bool ClearSectionComments(uint32_t section);
    bool ClearSectionComments(std::string_view section);

    // A copy with A to Z folded to a to z; every other byte stays.
    std::string FoldCase(std::string_view text) const;

private:
    struct TConfigSection {
        std::vector<std::string> m_KeyNames;
        std::vector<std::string> m_Values;
        std::vector<std::string> m_Comments;
    };

    const TConfigSection* SectionAt(uint32_t section) const;
    TConfigSection* SectionAt(uint32_t section);
    // The position of the named section as unsigned, so that "absent" is out of range.
    uint32_t PositionOf(std::string_view section) const;

    bool m_FoldCase = true;
    std::string m_Path;
    std::vector<TConfigSection> m_Sections;
    std::vector<std::string> m_SectionNames;
    std::vector<std::string> m_HeaderComments;
};

}  // namespace pelk::requestgate
