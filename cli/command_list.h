// SPDX-License-Identifier: MIT
#pragma once

// Every subcommand of talvenik-cli, one line each, in the order the help
// lists them: X(word the user types, function that runs it, one-line summary).
// A new subcommand is one line here plus its own source file; main.cpp
// declares and dispatches to every function named here.
#define TALVENIK_CLI_COMMANDS(X)                                                                   \
    X("id", RunIdCommand, "Print the section ID of each name")                                     \
    X("explain", RunExplainCommand, "Show what each character of a name adds to its ID")           \
    X("plan", RunPlanCommand, "Suggest small edits of a name that give it another ID")             \
    X("item", RunItemCommand, "Find which IDs drop a rare item, and where")                        \
    X("sheet", RunSheetCommand, "List the data sheet's categories, or print one")                  \
    X("elements", RunElementsCommand, "Print the element list's weapon specials")
