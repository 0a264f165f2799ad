# The library sources, in one place for the native build (CMakeLists.txt) and
# the page's (web/CMakeLists.txt), which both include this file: a new source
# is listed here once and both builds take it. Absolute paths, so that either
# build may use them from its own folder. The generated tables are not listed:
# each build says where its own come from.
get_filename_component(TORVANEL_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# The analysis: tiles, hand state, the analyses, mpsz text and scoring.
set(TORVANEL_ANALYSIS_SOURCES
    analysis/CalledHand.cpp
    analysis/Explain.cpp
    analysis/FastAgari.cpp
    analysis/GreedyAgari.cpp
    analysis/HandState.cpp
    analysis/Mpsz.cpp
    analysis/Score.cpp
    analysis/SituationWords.cpp
)
# Shanten and effective tiles, which read the shanten part tables.
set(TORVANEL_SHANTEN_SOURCES
    analysis/Efficiency.cpp
    analysis/Shanten.cpp
)
# The CLI's answer to one line and its text and JSON writers: what the page
# runs as well. Nothing here reads a file, a signal or the command line.
set(TORVANEL_ANSWER_SOURCES
    cli/Answer.cpp
    cli/Echo.cpp
    cli/HandLine.cpp
    cli/JsonReport.cpp
    cli/ScoreAnswer.cpp
    cli/TextReport.cpp
    cli/TileList.cpp
    cli/Writer.cpp
)
# The rest of torvanel-cli: its options, help, output and input loop.
set(TORVANEL_CLI_SOURCES
    cli/Options.cpp
    cli/Output.cpp
    cli/ScoreHelp.cpp
    cli/StdinReport.cpp
    cli/StopSignal.cpp
)
foreach(list TORVANEL_ANALYSIS_SOURCES TORVANEL_SHANTEN_SOURCES TORVANEL_ANSWER_SOURCES TORVANEL_CLI_SOURCES)
    list(TRANSFORM ${list} PREPEND ${TORVANEL_ROOT}/)
endforeach()
