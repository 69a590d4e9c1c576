# The system parameters ask for the instrument list, which is refused with code 6: the log-on
# ends there with that code.
set instrumentation.flag Y
set instapi.rc 6
end
