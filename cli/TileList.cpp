#include "cli/TileList.h"

#include "analysis/Mpsz.h"

bool ReadTileList(std::string_view text, TileCounts& counts, std::string& error)
{
    MpszListParse parsed = ParseMpszList(text);
    if (!parsed.ok) {
        error = std::move(parsed.error);
        return false;
    }
    counts = parsed.list.counts;
    return true;
}
