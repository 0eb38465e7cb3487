#pragma once

// The children tab numbers its two lists three ways, and the numbers disagree (the study
// records are list 1 but page 0); one enum per meaning keeps a page index from being sent
// as a list type.

// Which list a request is about; the server path and the record class follow from it.
enum class QLActivityListType : long { Behaviour = 0, StudyRecord = 1 };

// Where a list sits in the tab: its page and its title button, left to right.
enum class QLActivityPageIndex : long { StudyRecord = 0, Behaviour = 1 };

// Which summary a header shows: the behaviour scores or the study counts.
enum class QLActivityCountType : long { Behaviour = 0, StudyRecord = 1 };
