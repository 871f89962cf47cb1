# SPDX-License-Identifier: MIT
# The release date in the forms the files that carry it want, worked out
# from the one TUMBLEWICK_RELEASE_DATE (YYYY-MM-DD) set beside project():
#
#   TUMBLEWICK_RELEASE_DATE          as given: the metainfo and the manual page
#   TUMBLEWICK_RELEASE_EPOCH         seconds since 1970 at midnight UTC: the
#                                    package's time outside a git tree
#   TUMBLEWICK_RELEASE_DATE_RFC2822  "Tue, 22 Dec 2026 00:00:00 +0000": the
#                                    Debian changelog

if(NOT TUMBLEWICK_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "TUMBLEWICK_RELEASE_DATE is \"${TUMBLEWICK_RELEASE_DATE}\", not YYYY-MM-DD")
endif()
set(release_year_text ${CMAKE_MATCH_1})
set(release_day_text ${CMAKE_MATCH_3})
# "1" in front, so "08" cannot pass for a bad octal number.
math(EXPR release_year "1${CMAKE_MATCH_1} - 10000")
math(EXPR release_month "1${CMAKE_MATCH_2} - 100")
math(EXPR release_day "1${CMAKE_MATCH_3} - 100")
if(release_month LESS 1 OR release_month GREATER 12 OR release_day LESS 1 OR release_day GREATER 31)
  message(FATAL_ERROR "TUMBLEWICK_RELEASE_DATE is \"${TUMBLEWICK_RELEASE_DATE}\", not a date")
endif()

# Days since 1970-01-01 by the days-from-civil count, with the year taken to
# start in March so that a leap day falls at its end.
set(y ${release_year})
if(release_month LESS_EQUAL 2)
  math(EXPR y "${y} - 1")
endif()
math(EXPR era "${y} / 400")
math(EXPR yoe "${y} - ${era} * 400")
math(EXPR mp "(${release_month} + 9) % 12")
math(EXPR doy "(153 * ${mp} + 2) / 5 + ${release_day} - 1")
math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
math(EXPR release_days "${era} * 146097 + ${doe} - 719468")
math(EXPR TUMBLEWICK_RELEASE_EPOCH "${release_days} * 86400")

# 1970-01-01 was a Thursday.
math(EXPR weekday "(${release_days} + 4) % 7")
set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
list(GET weekday_names ${weekday} weekday_name)
math(EXPR month_index "${release_month} - 1")
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET month_names ${month_index} month_name)
set(TUMBLEWICK_RELEASE_DATE_RFC2822
    "${weekday_name}, ${release_day_text} ${month_name} ${release_year_text} 00:00:00 +0000")
