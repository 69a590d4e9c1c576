# The margin groups are refused with code 5: the log-on completes, no margin group is shown, and
# the day's orders are still asked for.
set margin.rc 5
end
